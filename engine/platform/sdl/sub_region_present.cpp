#include "engine/platform/sdl/sub_region_present.hpp"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace engine {

bool SubRegionPresent::Start() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  // Through SDL's GL loader: the game links no GL library. With SDL on EGL over X11 there is
  // no current GLX context, and the display comes back empty.
  using CurrentDisplay = void* (*)();
  using CurrentDrawable = unsigned long (*)();
  using Extensions = const char* (*)(void*, int);
  using DefaultScreen = int (*)(void*);
  const auto currentDisplay = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
  const auto currentDrawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  const auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  if (!currentDisplay || !currentDrawable || !extensions) return false;
  void* display = currentDisplay();
  const unsigned long drawable = currentDrawable();
  if (!display || !drawable) return false;
  // The default screen of the display is the one the window is on for every display SDL opens.
  void* xlib = SDL_LoadObject("libX11.so.6");
  const auto defaultScreen = xlib ? reinterpret_cast<DefaultScreen>(SDL_LoadFunction(xlib, "XDefaultScreen")) : nullptr;
  const int screen = defaultScreen ? defaultScreen(display) : 0;
  if (xlib) SDL_UnloadObject(xlib);
  const char* names = extensions(display, screen);
  if (!names) return false;
  const std::string_view list(names);
  bool offered = false;
  for (std::size_t at = 0; (at = list.find("GLX_MESA_copy_sub_buffer", at)) != std::string_view::npos; ++at) {
    const std::size_t end = at + std::strlen("GLX_MESA_copy_sub_buffer");
    if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) offered = true;
  }
  if (!offered) return false;
  const auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  if (!copy) return false;
  display_ = display;
  drawable_ = drawable;
  copy_ = copy;
  return true;
#else
  return false;
#endif
}

void SubRegionPresent::Present(const PixelRegion& region) const {
  if (copy_ && region.width > 0 && region.height > 0)
    copy_(display_, drawable_, region.x, region.y, region.width, region.height);
}

}  // namespace engine
