#include "engine/platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/core/launch_timeline.hpp"
#include "engine/core/log.hpp"
#include "engine/core/pending_work.hpp"
#include "engine/platform/sdl/controller_mappings.hpp"
#include "engine/platform/sdl/gl_api.hpp"
#include "engine/platform/sdl/picture_decoder.hpp"
#include "engine/platform/sdl/rasteriser_threads.hpp"
#include "engine/platform/sdl/sdl_audio_device.hpp"
#include "engine/platform/sdl/sdl_link_opener.hpp"

namespace engine {

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : options_(std::move(options)) {
  // A phone holds the game upright, a TV lies it down; the window's shape says which.
  SDL_SetHint(SDL_HINT_ORIENTATIONS,
              options_.width >= options_.height ? "LandscapeLeft LandscapeRight" : "Portrait PortraitUpsideDown");
  // Real pixels on high-density Windows screens too (macOS and Wayland go by ALLOW_HIGHDPI).
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (!StartSdlVideo()) {
    Log::Error(std::string("SDL cannot start its video: ") + SDL_GetError());
  } else {
    sdlStarted_ = true;
    LaunchTimeline::Mark("sdl video");
    // Controllers are optional; their subsystem failing leaves keyboard, mouse and touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Log::Warning(std::string("No game controller support: ") + SDL_GetError());
    else if (!options_.controllerMappings.empty())
      LoadControllerMappings(options_.controllerMappings);
    LaunchTimeline::Mark("controllers");
    const bool windowMade = CreateWindowAndContext();
    if (rasteriserThreadsSet_) ForgetRasteriserThreads();  // read by now
    if (windowMade) {
      LaunchTimeline::Mark("window and context");
      renderer_ = std::make_unique<GlRenderer>(options_.renderer);
      renderer_->SetLogicalSize(options_.logicalSize);
      if (subRegion_.started()) renderer_->SetPartialRedraws(true);
      if (!renderer_->ok()) Log::Error("The GL renderer could not start; nothing will be drawn");
      LaunchTimeline::Mark("renderer");
    }
  }
  // Sound never stops the game: without a device it runs silent. It is looked for once the
  // first frame is up and the loading no longer hurries (BeginFrame).
  audio_ = std::make_unique<SdlAudioDevice>();
}

bool SdlPlatform::StartSdlVideo() {
#if defined(__linux__) && !defined(__ANDROID__)
  // X's input method reads the locale's whole table of compose sequences as SDL starts (tens
  // of milliseconds, a good part of the time to the first frame). The game takes no typed
  // text, only keys, so it starts with an empty table; a table the player names is kept.
  const bool composeNamed = std::getenv("XCOMPOSEFILE") != nullptr;
  if (!composeNamed) setenv("XCOMPOSEFILE", "/dev/null", 1);
#endif
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
#if defined(__linux__) && !defined(__ANDROID__)
  if (!composeNamed) unsetenv("XCOMPOSEFILE");  // links the game opens start without it
#endif
  if (started) {
    // Before the GL driver loads with the first window: a software rasteriser reads its
    // thread count once, then (rasteriser_threads.hpp).
    long long largest = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDesktopDisplayMode(i, &mode) == 0)
        largest = std::max(largest, static_cast<long long>(mode.w) * static_cast<long long>(mode.h));
    }
    rasteriserThreadsSet_ = ChooseRasteriserThreads(largest, SDL_GetCPUCount());
  }
  return started;
}

SdlPlatform::~SdlPlatform() {
  if (window_ && !options_.placementFile.empty() && !SaveWindowPlacement(options_.placementFile, placement()))
    Log::Warning("The window's size and place could not be saved to " + options_.placementFile.string());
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

FittedPlacement SdlPlatform::OpeningPlacement() const {
  WindowPlacement wanted;
  wanted.width = std::max(options_.width, 1);
  wanted.height = std::max(options_.height, 1);
  std::vector<ScreenRect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(i, &usable) == 0) displays.push_back({usable.x, usable.y, usable.w, usable.h});
  }
  if (options_.fitToDisplay && !displays.empty() && displays[0].w > 0 && displays[0].h > 0) {
    // A first window leaves room for the title bar; keep the shape.
    const double fit = std::min({1.0, displays[0].w * 0.95 / wanted.width, displays[0].h * 0.9 / wanted.height});
    wanted.width = static_cast<int>(wanted.width * fit);
    wanted.height = static_cast<int>(wanted.height * fit);
  }
  if (!options_.placementFile.empty()) {
    if (const auto remembered = LoadWindowPlacement(options_.placementFile)) {
      wanted.hasPosition = remembered->hasPosition;
      wanted.x = remembered->x;
      wanted.y = remembered->y;
      wanted.fullscreen = remembered->fullscreen;
      if (!options_.sizeGiven) {
        wanted.width = remembered->width;
        wanted.height = remembered->height;
      }
    }
  }
  // Displays may have gone or shrunk since: never larger than the display, never off it.
  return options_.fitToDisplay ? FitToDisplays(wanted, displays) : FittedPlacement{wanted, 0};
}

bool SdlPlatform::CreateWindowAndContext() {
  const FittedPlacement opening = OpeningPlacement();
  const WindowPlacement& at = opening.placement;
  const WindowSpot spot{at.hasPosition ? at.x : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(opening.display)),
                        at.hasPosition ? at.y : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(opening.display)),
                        at.width, at.height};
  // The window starts hidden: on a graphics card it is made again with multisampling, once
  // the first context has said what renders.
  const int asked = options_.multisampling;
  if (!CreateWindowWithSamples(asked > 0 ? asked : 0, spot) && !(asked > 0 && CreateWindowWithSamples(0, spot))) {
    Log::Error("No window with an OpenGL 3.3 core context could be made");
    return false;
  }
  const std::string rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                        rendererName.find("softpipe") != std::string::npos ||
                        rendererName.find("swrast") != std::string::npos;
  // In a browser the context is the page's canvas, made once: its smoothing is asked for
  // with it (MSAA > 0), not by making the window again.
  if (asked < 0 && !software && !gl_api::kEs) {
    DestroyWindowAndContext();
    if (!CreateWindowWithSamples(4, spot) && !CreateWindowWithSamples(0, spot)) {
      Log::Error("No window with an OpenGL 3.3 core context could be made");
      return false;
    }
  }
  // A software rasteriser's swap copies the whole back buffer into the window: where a part
  // can be copied instead, the frames that change a little are drawn and shown only there.
  // llvmpipe draws a pixel the same whatever the scissor; softpipe clips triangles to it and
  // a gradient comes out a level off here and there, which would show as seams.
  if (rendererName.find("llvmpipe") != std::string::npos && !gl_api::kEs) subRegion_.Start();
  SDL_ShowWindow(window_);
  if (options_.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
  if (!options_.vsync) SDL_GL_SetSwapInterval(0);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  msaaSamples_ = samples;
#if !defined(__EMSCRIPTEN__)
  if (samples > 0) glEnable(GL_MULTISAMPLE);  // always on in OpenGL ES
#endif
  RememberWindowedPlacement();
  if (at.fullscreen) SetFullscreen(true);
  UpdateSizes();
  Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + rendererName + ", " +
            std::to_string(samples) + "x MSAA, " + std::to_string(static_cast<int>(drawable_.x)) + "x" +
            std::to_string(static_cast<int>(drawable_.y)) + " pixels" +
            (subRegion_.started() ? ", frames shown by the part that changed" : "") +
            (software && std::getenv("LP_NUM_THREADS")
                 ? std::string(", rasteriser threads ") + std::getenv("LP_NUM_THREADS")
                 : ""));
  return true;
}

bool SdlPlatform::CreateWindowWithSamples(int samples, const WindowSpot& spot) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl_api::kMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl_api::kMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gl_api::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options_.title.c_str(), spot.x, spot.y, spot.width, spot.height, flags);
  LaunchTimeline::Mark("window");
  if (!window_) {
    Log::Warning(std::string("Window with ") + std::to_string(samples) + "x multisampling refused: " + SDL_GetError());
    return false;
  }
  glContext_ = SDL_GL_CreateContext(window_);
  if (!glContext_) {
    Log::Warning(std::string("OpenGL 3.3 core context refused: ") + SDL_GetError());
    DestroyWindowAndContext();
    return false;
  }
  SDL_GL_MakeCurrent(window_, glContext_);
  if (!gl_api::Load()) {
    Log::Warning(std::string("OpenGL 3.3 context unusable: ") + SDL_GetError());
    DestroyWindowAndContext();
    return false;
  }
  return true;
}

void SdlPlatform::DestroyWindowAndContext() {
  if (glContext_) SDL_GL_DeleteContext(glContext_);
  if (window_) SDL_DestroyWindow(window_);
  glContext_ = nullptr;
  window_ = nullptr;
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

// The loading moves one step a frame. A hurried frame starts a quarter of a millisecond after
// the last while a download or decode is under way (each frame polls it), a tenth of one when
// nothing is, so a step that waits on nothing follows at once; the thread sleeps rather than
// spins. The renderer's warm-up waits for frames that are not hurried.
double SdlPlatform::BeginFrame(double targetFrameTime, bool hurried) {
  if (renderer_) renderer_->SetHurried(hurried);
  // Looking for sound loads libraries and starts sound servers' clients, and the loader takes
  // one library at a time: not while the window, the GL driver and the first frame load
  // theirs, nor while the loading hurries through its downloads. A browser starts sound only
  // after the player has touched the page.
  if (!hurried && firstFrameShown_ && soundAllowed_) audio_->StartLooking();
#if defined(__EMSCRIPTEN__)
  // The browser calls each frame (web_main.cpp) and holds the rate itself: nothing here may
  // sleep. A hurried frame comes as soon as the page is free instead of at the next repaint.
  (void)targetFrameTime;
  if (hurried != hurriedTiming_) {
    hurriedTiming_ = hurried;
    emscripten_set_main_loop_timing(hurried ? EM_TIMING_SETIMMEDIATE : EM_TIMING_RAF, hurried ? 0 : 1);
  }
  return pacer_.Wait(0.0);
#else
  if (!hurried) {
    // A screen that has stood still for half a second (a menu nobody touches) is looked at
    // again when the player does something, or a few periods on for what starts by itself (a
    // timer, an animation), not every period; the first frame that changes brings the full
    // rate back. Until then a still frame keeps the rate but not its exact rhythm: one wake-up
    // a frame instead of a dozen.
    stillFrames_ = stats_.drawn ? 0 : stillFrames_ + 1;
    if (stillFrames_ >= kStillFramesBeforeIdling && targetFrameTime > 0.0)
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::lround(kIdlePeriods * targetFrameTime * 1000.0)));
    return pacer_.Wait(targetFrameTime, stats_.drawn);
  }
  std::this_thread::sleep_for(std::chrono::microseconds(PendingWork::Count() > 0 ? 250 : 100));
  return pacer_.Wait(0.0);
#endif
}

void SdlPlatform::SkipRender() { stats_ = FrameStats{}; }

void SdlPlatform::PollInput(InputState& input) {
  if (audio_) audio_->Poll();
  UpdateSizes();
  input_.BeginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_MOVED)
          RememberWindowedPlacement();
        // Uncovered again: what the window showed may be gone, so the next frame is drawn.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && renderer_) renderer_->Invalidate();
        break;
      case SDL_KEYDOWN:
        soundAllowed_ = true;
        if (HandleWindowKeys(event)) continue;  // the window's keys are not the game's
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_FINGERDOWN:
      case SDL_CONTROLLERBUTTONDOWN: soundAllowed_ = true; break;
      case SDL_CONTROLLERDEVICEADDED:  // hot-plug: a remote or pad may come and go any time
        OpenController(event.cdevice.which, input);
        break;
      case SDL_CONTROLLERDEVICEREMOVED: CloseController(event.cdevice.which, input); break;
      default: break;
    }
    input_.Handle(event, input);
  }
  input_.EndFrame(input);
}

bool SdlPlatform::HandleWindowKeys(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  if (key != SDLK_F11 && !(alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return false;
  if (event.key.repeat == 0) SetFullscreen(!fullscreen());
  return true;
}

void SdlPlatform::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  if (on) RememberWindowedPlacement();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Fullscreen cannot be ") + (on ? "entered: " : "left: ") + SDL_GetError());
  if (!on && windowed_.width > 0) {
    // Back to the window the player had, whatever size the desktop hands back.
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    if (windowed_.hasPosition) SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  UpdateSizes();
}

bool SdlPlatform::fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlPlatform::RememberWindowedPlacement() {
  // Only a plain window's own size and place are worth keeping: not fullscreen, maximised or
  // minimised ones (the desktop chose those).
  const Uint32 flags = window_ ? SDL_GetWindowFlags(window_) : 0;
  if (!window_ || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  // The desktop places a new window by its frame, but reports where its inside is: keep the
  // frame's corner, or the window creeps by a title bar at every launch.
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    windowed_.x -= left;
    windowed_.y -= top;
  }
  windowed_.hasPosition = true;
}

WindowPlacement SdlPlatform::placement() const {
  WindowPlacement p = windowed_;
  p.fullscreen = fullscreen();
  return p;
}

void SdlPlatform::OpenController(int deviceIndex, InputState& input) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // SDL announces controllers present at start-up too: open each only once.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (auto* controller : controllers_)
    if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id) return;
  for (auto*& slot : controllers_)
    if (!slot) {
      slot = SDL_GameControllerOpen(deviceIndex);
      if (slot) {
        Log::Info(std::string("Controller connected: ") +
                  (SDL_GameControllerName(slot) ? SDL_GameControllerName(slot) : "?"));
        // Until a pad is pressed, the first one connected names the glyphs.
        if (input.padKind == PadKind::None) input.padKind = PadKindOfControllerType(SDL_GameControllerGetType(slot));
      } else
        Log::Warning(std::string("Controller cannot be opened: ") + SDL_GetError());
      return;
    }
  Log::Warning("Too many controllers; this one is ignored");
}

void SdlPlatform::CloseController(int instanceId, InputState& input) {
  bool left = false;
  for (auto*& controller : controllers_) {
    if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == instanceId) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
      Log::Info("Controller disconnected");
    }
    left = left || controller;
  }
  // The last pad gone: the hints name keys again.
  if (!left) {
    input.padKind = PadKind::None;
    if (input.lastDevice == InputDevice::PadButton) input.lastDevice = InputDevice::Key;
  }
}

void SdlPlatform::Render(World& world) {
  lastWorld_ = &world;
  if (!ok()) return;
  // A frame that shows nothing new is neither drawn nor presented.
  if (!renderer_->Render(world, drawable_)) {
    stats_ = renderer_->stats();
    return;
  }
  stats_ = renderer_->stats();
  const Uint64 swapStarted = SDL_GetPerformanceCounter();
  if (subRegion_.started())
    subRegion_.Present(renderer_->drawnRegion());
  else
    SDL_GL_SwapWindow(window_);
  stats_.swapMs = static_cast<double>(SDL_GetPerformanceCounter() - swapStarted) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency());
  LaunchTimeline::Mark("first frame");
  firstFrameShown_ = true;
}

AudioDevice& SdlPlatform::Audio() { return *audio_; }

bool SdlPlatform::OpenURL(const std::string& url) { return OpenLinkWithSdl(url); }

void SdlPlatform::BringToFront() {
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & SDL_WINDOW_HIDDEN) SDL_ShowWindow(window_);
  if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

void SdlPlatform::SetKeepScreenOn(bool on) {
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

std::shared_ptr<Picture> SdlPlatform::DecodePicture(std::span<const std::uint8_t> bytes) {
  return engine::DecodePicture(bytes);
}

bool SdlPlatform::SaveScreenshot(const std::string& pngPath) {
  if (!ok() || !lastWorld_) return false;
  // Drawn again without a swap, so the back buffer holds a finished frame to read.
  renderer_->Invalidate();
  renderer_->Render(*lastWorld_, drawable_);
  renderer_->Invalidate();  // the back buffer now differs from the frame on screen
  const int w = static_cast<int>(drawable_.x), h = static_cast<int>(drawable_.y);
  std::vector<std::uint8_t> rgba;
  if (!renderer_->ReadPixels(w, h, rgba)) {
    Log::Warning("Screenshot: the frame cannot be read back");
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  const bool saved = png_image_write_to_file(&image, pngPath.c_str(), 0, rgba.data(), w * 4, nullptr) != 0;
  if (!saved) Log::Warning("Screenshot not saved to " + pngPath + ": " + image.message);
  png_image_free(&image);
  return saved;
}

void ShowNotice(const std::string& title, const std::string& text) {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wayland && *wayland)) return;
  {
    // With the video subsystem up, SDL shows the box through the desktop's own driver.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
      Log::Info(std::string("No message box: ") + SDL_GetError());
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

}  // namespace engine
