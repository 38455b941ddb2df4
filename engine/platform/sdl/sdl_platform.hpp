#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/platform/sdl/frame_pacer.hpp"
#include "engine/platform/sdl/gl_renderer.hpp"
#include "engine/platform/sdl/sdl_input.hpp"
#include "engine/platform/sdl/sub_region_present.hpp"
#include "engine/platform/window_placement.hpp"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

class SdlAudioDevice;

struct SdlPlatformOptions {
  // Window size in screen points. Portrait like a phone by default; 1280x720 like a TV.
  int width = 720;
  int height = 1280;
  std::string title = "Shapegate";
  bool vsync = true;
  // Shrinks the window, keeping its shape, when the desktop is smaller than asked.
  bool fitToDisplay = true;
  // Where the window's size, position and fullscreen state are kept between launches; empty
  // remembers nothing. A remembered size replaces width and height unless `sizeGiven`.
  std::filesystem::path placementFile;
  bool sizeGiven = false;
  // Samples per pixel for smooth edges: -1 chooses by the renderer (4 on a graphics card, none
  // on a software rasteriser, where multisampling costs more than everything else put together);
  // 0 never; a number asks for that many.
  int multisampling = -1;
  GlRendererOptions renderer;
  // A controller mapping file the player may put in the data folder (SDL's gamecontrollerdb
  // format); read when it is there, ignored (with a log line) when it cannot be used.
  std::filesystem::path controllerMappings;
  // The screen the game is told it has, in pixels, fitted into the window (a recorded run plays
  // on the screen it was recorded on). Zero: the window's own.
  Vec2 logicalSize{0.0f};

  static SdlPlatformOptions Landscape() {
    SdlPlatformOptions o;
    o.width = 1280;
    o.height = 720;
    return o;
  }
};

// A message box for the player where a desktop shows one (a display is there); nothing else.
void ShowNotice(const std::string& title, const std::string& text);

// The real platform: an SDL2 window with an OpenGL 3.3 core context (its functions from SDL's loader),
// SDL input, sound on SDL's audio device, PNG and JPEG pictures (libpng, libjpeg-turbo), links through the desktop.
// Built for the browser, the window is the page's canvas with an OpenGL ES 3.0 (WebGL2) context, frames are called by
// the browser, and links open in a new tab.
class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(SdlPlatformOptions options = {});
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // The window, the GL context and the renderer are there: frames can be drawn.
  bool ok() const { return renderer_ && renderer_->ok(); }

  const char* Name() const override { return "sdl"; }
  bool IsMobile() const override;
  double BeginFrame(double targetFrameTime, bool hurried) override;
  void SkipRender() override;
  void PollInput(InputState& input) override;
  void Render(World& world) override;
  AudioDevice& Audio() override;
  bool OpenURL(const std::string& url) override;
  void SetKeepScreenOn(bool on) override;
  Vec2 DisplaySize() const override {
    return options_.logicalSize.x >= 1.0f && options_.logicalSize.y >= 1.0f ? options_.logicalSize : drawable_;
  }
  std::shared_ptr<Picture> DecodePicture(std::span<const std::uint8_t> bytes) override;

  // The window shown, out of its minimised state and raised, as far as the desktop lets a
  // program do that (another copy of the game was started, say).
  void BringToFront();
  // Borderless fullscreen on the window's display (F11, Alt+Enter), or back to the window.
  void SetFullscreen(bool on);
  bool fullscreen() const;
  // The window as it would be remembered now: its windowed size and position, and whether it
  // fills its display.
  WindowPlacement placement() const;

  // Draws the last rendered world once more and writes the back buffer as a PNG. Call it
  // while that world is alive (between frames).
  bool SaveScreenshot(const std::string& pngPath);
  // The next Render draws even if nothing on screen changed (for measuring drawing).
  void RedrawNextFrame() {
    if (renderer_) renderer_->Invalidate();
  }
  // Draw calls and main-thread time of the last Render.
  const FrameStats& lastFrameStats() const { return stats_; }
  // Milliseconds the last BeginFrame slept to hold the target frame rate.
  double lastSleepMs() const { return pacer_.lastSleepMs(); }
  // Samples per pixel of the window's frame buffer (0 without multisampling).
  int msaaSamples() const { return msaaSamples_; }

 private:
  static constexpr std::size_t kMaxControllers = 8;

  bool StartSdlVideo();
  bool CreateWindowAndContext();
  FittedPlacement OpeningPlacement() const;
  void RememberWindowedPlacement();
  bool HandleWindowKeys(const SDL_Event& event);
  struct WindowSpot {
    int x, y, width, height;
  };
  bool CreateWindowWithSamples(int samples, const WindowSpot& spot);
  void DestroyWindowAndContext();
  void UpdateSizes();
  void OpenController(int deviceIndex, InputState& input);
  void CloseController(int instanceId, InputState& input);

  SdlPlatformOptions options_;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SdlAudioDevice> audio_;
  SdlInput input_;
  Vec2 drawable_{0.0f};
  WindowPlacement windowed_;  // the last size and position out of fullscreen
  int msaaSamples_ = 0;
  bool rasteriserThreadsSet_ = false;  // LP_NUM_THREADS set by the game until the driver has read it
  // On llvmpipe under X11 every frame is shown by copying the part drawn (all of
  // it, or what changed) from the back buffer, which then keeps the frame for the next one.
  SubRegionPresent subRegion_;
  FramePacer pacer_;
  static constexpr int kStillFramesBeforeIdling = 50;
  static constexpr double kIdlePeriods = 4.0;
  int stillFrames_ = 0;  // frames in a row that showed nothing new
  World* lastWorld_ = nullptr;
  FrameStats stats_;
  bool firstFrameShown_ = false;
#if defined(__EMSCRIPTEN__)
  bool soundAllowed_ = false;  // browsers start sound after the player's first touch, click or key
  bool hurriedTiming_ = false;
#else
  bool soundAllowed_ = true;
#endif
  std::array<_SDL_GameController*, kMaxControllers> controllers_{};
};

}  // namespace engine
