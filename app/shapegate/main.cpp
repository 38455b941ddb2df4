// Shapegate: the game in a desktop window.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/build_settings.hpp"
#include "core/scene_values.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/engine.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "frame_meter.hpp"
#include "gameplay/autoplay_bot.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

void Usage(std::FILE* out) {
  std::fputs(
      "usage: shapegate [--landscape | --size WxH] [--data-dir DIR] [--autoplay]\n"
      "                 [--set NAME=VALUE]... [--screenshot FILE --after SECONDS]\n"
      "  --landscape         a 1280x720 window, as on a TV (default: 720x1280, as on a phone)\n"
      "  --size WxH          a window of that many points\n"
      "  --data-dir DIR      settings store folder (default: $XDG_DATA_HOME/shapegate)\n"
      "  --autoplay          let the bot play\n"
      "  --set NAME=VALUE    override a build setting (CONTENT_BASE_URL, STORE_PAGE_URL, ...; the CMake\n"
      "                      name without SHAPEGATE_), a build switch (FIRETV=true) or a scene value\n"
      "                      (duration=2); for testing and operators, repeatable\n"
      "  --screenshot FILE   after --after SECONDS (default 5) of play, save the window as PNG and quit\n"
      "  --stats             print the main thread's time per frame and the draw calls when the game\n"
      "                      ends (with --after and no screenshot: quit after that many seconds)\n",
      out);
}

bool ParseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto [p1, e1] = std::from_chars(s.data(), s.data() + x, w);
  auto [p2, e2] = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return e1 == std::errc() && e2 == std::errc() && p2 == s.data() + s.size() && w >= 160 && h >= 160 && w <= 8192 && h <= 8192;
}

}  // namespace

int main(int argc, char** argv) {
  engine::SdlPlatformOptions options;
  std::string dataDir, screenshot;
  double after = 5.0;
  bool autoplay = false, stats = false, afterGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "shapegate: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else if (a == "--landscape") {
      options.width = 1280;
      options.height = 720;
    } else if (a == "--size") {
      if (!ParseSize(next(), options.width, options.height)) {
        std::fprintf(stderr, "shapegate: --size takes WIDTHxHEIGHT\n");
        return 2;
      }
    } else if (a == "--data-dir") {
      dataDir = next();
    } else if (a == "--set") {
      const std::string kv = next();
      const auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "shapegate: --set takes NAME=VALUE\n");
        return 2;
      }
      const std::string name = kv.substr(0, eq), value = kv.substr(eq + 1);
      // A build setting by its name, otherwise a build switch or scene value.
      if (!game::BuildSettings::Get().Set(name, value)) {
        if (name == "BUILD_NUMBER") {
          std::fprintf(stderr, "shapegate: BUILD_NUMBER must be a whole number\n");
          return 2;
        }
        game::SceneValues::Set(name, value);
      }
    } else if (a == "--autoplay") {
      autoplay = true;
    } else if (a == "--screenshot") {
      screenshot = next();
    } else if (a == "--stats") {
      stats = true;
    } else if (a == "--after") {
      afterGiven = true;
      const std::string v = next();
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), after);
      if (ec != std::errc() || p != v.data() + v.size() || after < 0) {
        std::fprintf(stderr, "shapegate: --after takes seconds\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "shapegate: unknown option %s\n", a.c_str());
      Usage(stderr);
      return 2;
    }
  }

  engine::Random::SeedFromEntropy();
  engine::SdlPlatform platform(options);
  if (!platform.ok()) {
    engine::Log::Error("Cannot open a window with OpenGL 3.3; try scripts/play.sh without a display for the headless runner");
    return 1;
  }
  auto store = std::make_unique<engine::SettingsStore>(dataDir.empty() ? engine::SettingsStore::DefaultFolder()
                                                                        : std::filesystem::path(dataDir));
  engine::Engine engine(platform, std::move(store));
  if (autoplay) {
    game::AutoplayConfig::enabled = true;
    game::AutoplayConfig::missRate = 0.03f;
    // Reads the help for a moment, as a player does; the road ahead fills up meanwhile.
    game::AutoplayConfig::tutorialDelay = 3.0f;
  }
  game::RegisterScenes(engine.scenes());
  engine.scenes().RequestLoad(0);
  FrameMeter meter(2.0);
  int result = 0;
  while (!engine.quitRequested()) {
    if (stats) meter.Begin();
    engine.RunFrame();
    if (stats) meter.End(platform, engine.time().unscaledTime);
    if (!screenshot.empty() && engine.time().unscaledTime >= after) {
      const bool saved = platform.SaveScreenshot(screenshot);
      engine::Log::Info(saved ? "Saved a screenshot to " + screenshot : "Could not save a screenshot to " + screenshot);
      result = saved ? 0 : 1;
      break;
    }
    if (stats && afterGiven && screenshot.empty() && engine.time().unscaledTime >= after) break;
  }
  if (stats) meter.Print(stdout);
  return result;
}
