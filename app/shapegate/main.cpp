// Shapegate: the game in a desktop window.
#include <malloc.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "common/common_options.hpp"
#include "core/scene_values.hpp"
#include "engine/core/launch_timeline.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/engine.hpp"
#include "engine/platform/install_paths.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "frame_meter.hpp"
#include "gameplay/autoplay_bot.hpp"
#include "scenes/game_fonts.hpp"
#include "scenes/scene_catalog.hpp"

int main(int argc, char** argv) {
  engine::LaunchTimeline::Mark("main");
#if defined(__GLIBC__)
  // Big buffers come from the system and go back to it when freed; by default glibc raises
  // this threshold after the first such free and keeps later ones.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // The few threads that allocate (downloads, analytics, the rasteriser's) share two heaps
  // rather than each keeping one of its own with its own free space.
  mallopt(M_ARENA_MAX, 2);
#endif
  engine::SdlPlatformOptions options;
  app::CommonOptions common;
  std::string screenshot;
  double after = 5.0;
  bool autoplay = false, stats = false, landscape = false;
  CLI::App cli(
      "Shapegate: a small 3D game of shapes and gates. Keys: Space/Enter change the shape, Escape pauses, "
      "F11 or Alt+Enter toggles fullscreen.",
      "shapegate");
  app::AddCommonOptions(cli, common, app::kSetOption | app::kDataDirOption | app::kSizeOption | app::kVerboseOption);
  auto* landscapeOption =
      cli.add_flag("--landscape", landscape, "a 1280x720 window, as on a TV (default: 720x1280, as on a phone)");
  cli.get_option("--size")->excludes(landscapeOption);
  cli.add_flag("--autoplay", autoplay, "let the bot play");
  cli.add_option("--screenshot", screenshot, "after --after SECONDS of play, save the window as PNG and quit")
      ->type_name("FILE");
  auto* afterOption = cli.add_option("--after", after,
                                     "seconds before the screenshot (default 5); with --stats alone, "
                                     "quit after that many seconds")
                          ->type_name("SECONDS")
                          ->check(CLI::NonNegativeNumber);
  cli.add_flag("--stats", stats, "print the main thread's time per frame and the draw calls when the game ends");
  if (const int status = app::ParseCommandLine(cli, argc, argv); status >= 0) return status;
  const bool afterGiven = afterOption->count() > 0;
  if (landscape) {
    options.width = 1280;
    options.height = 720;
  }
  if (common.width > 0) {
    options.width = common.width;
    options.height = common.height;
  }
  options.sizeGiven = landscape || common.width > 0;
  for (const auto& [name, value] : common.sets) {
    std::string error;
    if (!app::ApplySet(name, value, error)) {
      std::fprintf(stderr, "shapegate: --set %s: %s\n", name.c_str(), error.c_str());
      return 2;
    }
  }
  engine::Log::SetVerbose(common.verbose);
  const std::filesystem::path dataFolder = common.dataDir.empty() ? engine::SettingsStore::DefaultFolder("shapegate")
                                                                  : std::filesystem::path(common.dataDir);
  options.placementFile = dataFolder / "window.json";

  engine::Random::SeedFromEntropy();
  // Smooth edges: by default chosen by what renders; --set MSAA=N asks for N samples (0: none).
  options.multisampling = game::SceneValues::Int("MSAA", options.multisampling);
  const game::FontFiles fonts = game::GameFonts(engine::ProgramFolder());
  options.renderer.fontPath = fonts.regular;
  options.renderer.boldFontPath = fonts.bold;
  engine::SdlPlatform platform(options);
  if (!platform.ok()) {
    engine::Log::Error(
        "Cannot open a window with OpenGL 3.3; try scripts/play.sh without a display for the headless runner");
    return 1;
  }
  auto store = std::make_unique<engine::SettingsStore>(dataFolder);
  engine::LaunchTimeline::Mark("store");
  engine::Engine engine(platform, std::move(store));
  if (autoplay) {
    game::AutoplayConfig::enabled = true;
    game::AutoplayConfig::missRate = 0.03f;
    // Reads the help for a moment, as a player does; the road ahead fills up meanwhile.
    game::AutoplayConfig::tutorialDelay = 3.0f;
  }
  game::RegisterScenes(engine.scenes());
  engine.scenes().RequestLoad(0);
  bool menuBuilt = false;
  engine.onSceneLoaded = [&menuBuilt](const std::string& name, int) {
    engine::LaunchTimeline::Mark(name == game::kGameSceneName ? "menu scene built" : "loading scene built");
    if (name != game::kGameSceneName) return;
    menuBuilt = true;
  };
  FrameMeter meter(2.0);
  int result = 0;
  [[maybe_unused]] bool trimmed = false;
  while (!engine.quitRequested()) {
    if (stats) meter.Begin();
    engine.RunFrame();
    if (stats) meter.End(platform, engine.time().unscaledTime);
    if (menuBuilt && platform.lastFrameStats().drawn) {
      engine::LaunchTimeline::Mark("first menu frame");
#if defined(__GLIBC__)
      // The loading's scratch (downloads, parsed files, the loading scene, the shader
      // compiler's work) is freed by now, but the heap keeps its pages: give them back, once.
      if (!trimmed) malloc_trim(0);
      trimmed = true;
#endif
    }
    if (!screenshot.empty() && engine.time().unscaledTime >= after) {
      const bool saved = platform.SaveScreenshot(screenshot);
      engine::Log::Info(saved ? "Saved a screenshot to " + screenshot : "Could not save a screenshot to " + screenshot);
      result = saved ? 0 : 1;
      break;
    }
    if (stats && afterGiven && screenshot.empty() && engine.time().unscaledTime >= after) break;
  }
  // Every way out of the loop is an orderly quit (window closed, SIGTERM, the game's own quit,
  // a screenshot taken): what was put but not saved yet is written now.
  engine.store().SavePending();
  if (stats) {
    std::printf("start-up: %s\n", engine::LaunchTimeline::Report().c_str());
    meter.Print(stdout);
  }
  return result;
}
