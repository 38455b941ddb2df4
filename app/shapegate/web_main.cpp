// Shapegate in a web page: the same game as the desktop window, its frames called by the
// browser. The page (web/shell.html, web/pre.js) has already brought the saved data folder back
// from the browser's storage before main runs.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "assets/sound_bank.hpp"
#include "engine/core/launch_timeline.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/store/settings_store.hpp"
#include "scenes/game_fonts.hpp"
#include "scenes/scene_catalog.hpp"
#include "ui/menu_driver.hpp"

namespace {

// Where web/pre.js mounts the page's IndexedDB store.
constexpr const char* kDataFolder = "/shapegate";

struct WebGame {
  explicit WebGame(engine::SdlPlatformOptions options) : platform(std::move(options)) {}
  engine::SdlPlatform platform;
  std::unique_ptr<engine::Engine> engine;
  bool firstFrameShown = false;
  bool menuBuilt = false;
  bool menuShown = false;
  // The page's thread's time in the game's frames since the page last asked (figures).
  int frames = 0;
  double frameMs = 0, worstFrameMs = 0;
};

// Lives as long as the page: the browser calls its frames after main has returned.
WebGame* webGame = nullptr;

void Frame() {
  engine::Engine& e = *webGame->engine;
  const double started = emscripten_get_now();
  e.RunFrame();
  const double ms = emscripten_get_now() - started;
  webGame->frames += 1;
  webGame->frameMs += ms;
  if (ms > webGame->worstFrameMs) webGame->worstFrameMs = ms;
  if (!webGame->firstFrameShown && webGame->platform.lastFrameStats().drawn) {
    webGame->firstFrameShown = true;
    EM_ASM({
      if (Module["shapegateFirstFrame"]) Module["shapegateFirstFrame"]();
    });
  }
  if (webGame->menuBuilt && !webGame->menuShown && webGame->platform.lastFrameStats().drawn) {
    webGame->menuShown = true;
    engine::LaunchTimeline::Mark("first menu frame");
    EM_ASM({
      if (Module["shapegateMenuShown"]) Module["shapegateMenuShown"]();
    });
  }
  if (e.quitRequested()) {
    // A page cannot close itself: the game stops drawing and keeps what it saved.
    e.store().SavePending();
    emscripten_cancel_main_loop();
  }
}

}  // namespace

extern "C" {

// The page is being hidden or left (web/pre.js): what was put but not saved yet is written
// now, and the folder goes back to the browser's storage.
EMSCRIPTEN_KEEPALIVE void shapegate_page_hidden() {
  if (webGame && webGame->engine) webGame->engine->store().SavePending();
}

// Where a press would reach the shown button of that object name now, in drawable pixels with
// the origin bottom-left; false when no such button can be pressed. For driving the page from
// outside (the browser test), the way the headless runner's `press NAME` does.
EMSCRIPTEN_KEEPALIVE int shapegate_button_point(const char* name, float* x, float* y) {
  if (!webGame || !webGame->engine) return 0;
  const auto target = game::menu_driver::FindPressable(webGame->engine->world(), name);
  if (!target) return 0;
  *x = target->point.x;
  *y = target->point.y;
  return 1;
}

// The frames since the last call: how many, their mean and their longest time on the page's
// thread, in milliseconds (for measuring; the counts start again).
EMSCRIPTEN_KEEPALIVE int shapegate_frame_times(double* meanMs, double* worstMs) {
  if (!webGame) return 0;
  const int frames = webGame->frames;
  *meanMs = frames ? webGame->frameMs / frames : 0;
  *worstMs = webGame->worstFrameMs;
  webGame->frames = 0;
  webGame->frameMs = webGame->worstFrameMs = 0;
  return frames;
}

}  // extern "C"

namespace {

// The page asked for the game's trace (?trace in its address, web/pre.js): every line goes to
// the page's shapegateTrace as the JSON text the headless runner writes. Lines from worker
// threads are handed over without waiting for the page's thread.
void TraceToPage() {
  engine::Trace::SetListener([](const engine::Trace::Fields& line) {
    const std::string text = line.dump();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    MAIN_THREAD_ASYNC_EM_ASM(
        {
          const line = UTF8ToString($0);
          _free($0);
          if (Module["shapegateTrace"]) Module["shapegateTrace"](line);
        },
        copy);
  });
}

}  // namespace

int main() {
  engine::LaunchTimeline::Mark("main");
  if (EM_ASM_INT({ return Module["shapegateTrace"] ? 1 : 0; })) TraceToPage();
  // The sounds are made by the game's synthesizer as the page starts, on workers, instead of
  // being downloaded (they are most of the desktop program); the loading screen waits for them
  // only if they are not done by the time it needs them.
  std::thread([] { game::SoundBank::Get(); }).detach();

  engine::SdlPlatformOptions options;
  // The canvas fills the page (web/shell.html): the window takes its size and follows it.
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  if (cssWidth >= 1 && cssHeight >= 1) {
    options.width = static_cast<int>(cssWidth);
    options.height = static_cast<int>(cssHeight);
  }
  options.fitToDisplay = false;
  options.sizeGiven = true;
  const game::FontFiles fonts = game::GameFonts({});
  options.renderer.fontPath = fonts.regular;
  options.renderer.boldFontPath = fonts.bold;

  engine::Random::SeedFromEntropy();
  webGame = new WebGame(options);
  if (!webGame->platform.ok()) {
    engine::Log::Error("This browser gives the page no WebGL2: the game cannot be drawn");
    EM_ASM({
      if (Module["shapegateNoWebGl"]) Module["shapegateNoWebGl"]();
    });
    return 1;
  }
  auto store = std::make_unique<engine::SettingsStore>(kDataFolder);
  engine::LaunchTimeline::Mark("store");
  webGame->engine = std::make_unique<engine::Engine>(webGame->platform, std::move(store));
  game::RegisterScenes(webGame->engine->scenes());
  webGame->engine->scenes().RequestLoad(0);
  webGame->engine->onSceneLoaded = [](const std::string& name, int) {
    engine::LaunchTimeline::Mark(name == game::kGameSceneName ? "menu scene built" : "loading scene built");
    if (name == game::kGameSceneName) webGame->menuBuilt = true;
  };
  // The browser calls each frame at its repaint (the platform switches to "as soon as free"
  // while the loading hurries); main returns and the page lives on.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
