#include "engine/platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/sdl/sdl_audio_device.hpp"
#include "engine/platform/sdl/sdl_link_opener.hpp"
#include "engine/platform/sdl/sdl_picture_decoder.hpp"

namespace engine {

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : options_(std::move(options)) {
  // A phone holds the game upright, a TV lies it down; the window's shape says which.
  SDL_SetHint(SDL_HINT_ORIENTATIONS,
              options_.width >= options_.height ? "LandscapeLeft LandscapeRight" : "Portrait PortraitUpsideDown");
  // Real pixels on high-density Windows screens too (macOS and Wayland go by ALLOW_HIGHDPI).
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL cannot start its video: ") + SDL_GetError());
  } else {
    sdlStarted_ = true;
    // Controllers are optional; their subsystem failing leaves keyboard, mouse and touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Log::Warning(std::string("No game controller support: ") + SDL_GetError());
    if (CreateWindowAndContext()) {
      renderer_ = std::make_unique<GlRenderer>(options_.renderer);
      if (!renderer_->ok()) Log::Error("The GL renderer could not start; nothing will be drawn");
    }
  }
  // Sound never stops the game: without a device it runs silent.
  audio_ = std::make_unique<SdlAudioDevice>();
}

SdlPlatform::~SdlPlatform() {
  audio_.reset();
  renderer_.reset();  // needs the context
  for (auto*& controller : controllers_)
    if (controller) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
    }
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool SdlPlatform::CreateWindowAndContext() {
  int w = std::max(options_.width, 1), h = std::max(options_.height, 1);
  if (options_.fitToDisplay) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      // Leave room for the title bar; keep the shape.
      const double fit = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.9 / h});
      w = static_cast<int>(w * fit);
      h = static_cast<int>(h * fit);
    }
  }
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Crisp edges with 4x multisampling where the driver has it, plain frames where not.
  for (const int samples : {4, 0}) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
      Log::Warning(std::string("Window with ") + std::to_string(samples) + "x multisampling refused: " + SDL_GetError());
      continue;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (glContext_) break;
    Log::Warning(std::string("OpenGL 3.3 core context refused: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_ || !glContext_) {
    Log::Error("No window with an OpenGL 3.3 core context could be made");
    return false;
  }
  SDL_GL_MakeCurrent(window_, glContext_);
  if (options_.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  if (!options_.vsync) SDL_GL_SetSwapInterval(0);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  msaaSamples_ = samples;
  if (samples > 0) glEnable(GL_MULTISAMPLE);
  UpdateSizes();
  Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(samples) + "x MSAA, " +
            std::to_string(static_cast<int>(drawable_.x)) + "x" + std::to_string(static_cast<int>(drawable_.y)) +
            " pixels");
  return true;
}

void SdlPlatform::UpdateSizes() {
  if (!window_) return;
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  drawable_ = Vec2(static_cast<float>(dw), static_cast<float>(dh));
  input_.SetSizes(Vec2(static_cast<float>(ww), static_cast<float>(wh)), drawable_);
}

bool SdlPlatform::IsMobile() const {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return true;
#else
  return false;
#endif
}

double SdlPlatform::BeginFrame(double targetFrameTime) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 now = SDL_GetPerformanceCounter();
  if (lastFrameStart_ == 0) {
    lastFrameStart_ = now;
    return targetFrameTime > 0 ? targetFrameTime : 0.0;
  }
  sleepMs_ = 0.0;
  if (targetFrameTime > 0) {
    // Sleep off what is left of the frame (vsync usually has taken most of it already).
    const double remaining = targetFrameTime - static_cast<double>(now - lastFrameStart_) / frequency;
    if (remaining >= 0.001) {
      const Uint64 before = now;
      SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
      now = SDL_GetPerformanceCounter();
      sleepMs_ = static_cast<double>(now - before) * 1000.0 / frequency;
    }
  }
  const double delta = static_cast<double>(now - lastFrameStart_) / frequency;
  lastFrameStart_ = now;
  return delta;
}

void SdlPlatform::PollInput(InputState& input) {
  UpdateSizes();
  input_.BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
        break;
      case SDL_CONTROLLERDEVICEADDED:  // hot-plug: a remote or pad may come and go any time
        OpenController(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(event.cdevice.which);
        break;
      default:
        break;
    }
    input_.Handle(event, input);
  }
  input_.EndFrame(input);
}

void SdlPlatform::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // SDL announces controllers present at start-up too: open each only once.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (auto* controller : controllers_)
    if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id) return;
  for (auto*& slot : controllers_)
    if (!slot) {
      slot = SDL_GameControllerOpen(deviceIndex);
      if (slot)
        Log::Info(std::string("Controller connected: ") + (SDL_GameControllerName(slot) ? SDL_GameControllerName(slot) : "?"));
      else
        Log::Warning(std::string("Controller cannot be opened: ") + SDL_GetError());
      return;
    }
  Log::Warning("Too many controllers; this one is ignored");
}

void SdlPlatform::CloseController(int instanceId) {
  for (auto*& controller : controllers_)
    if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == instanceId) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
      Log::Info("Controller disconnected");
    }
}

void SdlPlatform::Render(World& world) {
  lastWorld_ = &world;
  if (!ok()) return;
  renderer_->Render(world, drawable_);
  stats_ = renderer_->stats();
  const Uint64 swapStarted = SDL_GetPerformanceCounter();
  SDL_GL_SwapWindow(window_);
  stats_.swapMs = static_cast<double>(SDL_GetPerformanceCounter() - swapStarted) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency());
}

AudioDevice& SdlPlatform::Audio() { return *audio_; }

bool SdlPlatform::OpenURL(const std::string& url) { return OpenLinkWithSdl(url); }

void SdlPlatform::SetKeepScreenOn(bool on) {
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

std::shared_ptr<Picture> SdlPlatform::DecodePicture(std::span<const std::uint8_t> bytes) {
  return DecodePictureWithSdlImage(bytes);
}

bool SdlPlatform::SaveScreenshot(const std::string& pngPath) {
  if (!ok() || !lastWorld_) return false;
  // Drawn again without a swap, so the back buffer holds a finished frame to read.
  renderer_->Render(*lastWorld_, drawable_);
  const int w = static_cast<int>(drawable_.x), h = static_cast<int>(drawable_.y);
  std::vector<std::uint8_t> rgba;
  if (!renderer_->ReadPixels(w, h, rgba)) {
    Log::Warning("Screenshot: the frame cannot be read back");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool saved = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  if (!saved) Log::Warning("Screenshot not saved to " + pngPath + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace engine
