// Shapegate: the game in a desktop window.
#include <malloc.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/common_options.hpp"
#include "core/daily_road.hpp"
#include "core/difficulty.hpp"
#include "core/scene_values.hpp"
#include "engine/core/launch_timeline.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/net/curl_library.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/heap_trim.hpp"
#include "engine/platform/install_paths.hpp"
#include "engine/platform/sdl/picture_decoder.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/store/folder_lock.hpp"
#include "engine/ui/button.hpp"
#include "frame_meter.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/ghost.hpp"
#include "replay/race.hpp"
#include "replay/recording.hpp"
#include "replay/replay_tape.hpp"
#include "replay/run_keeper.hpp"
#include "scenes/game_fonts.hpp"
#include "scenes/scene_catalog.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "ui/autoplay_bot.hpp"
#include "ui/menu_driver.hpp"

int main(int argc, char** argv) {
  engine::LaunchTimeline::Mark("main");
  engine::CurlLibrary::HoldBackUnusedTls();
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
  std::string screenshot, when;
  double after = 5.0, shotGap = 0.1, shotDelay = 0.0;
  int shots = 1;
  std::vector<std::string> presses;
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
                          ->check(CLI::Validator(app::FiniteIn(0.0, 86400.0), "SECONDS"));
  cli.add_option("--screenshot-when", when,
                 "with --screenshot: take it at the first event of the trace of this KIND (or KIND=VALUE, VALUE "
                 "one of the event's fields, e.g. gate=fail, screen=Results) after --after seconds")
      ->type_name("KIND[=VALUE]");
  cli.add_option("--shots", shots,
                 "with --screenshot: this many, --shot-gap seconds apart, as FILE-1.png, FILE-2.png ...")
      ->check(CLI::Range(1, 60));
  cli.add_option("--shot-gap", shotGap, "seconds between the --shots (default 0.1; game time after --screenshot-when)")
      ->type_name("SECONDS")
      ->check(CLI::Validator(app::FiniteIn(0.0, 86400.0), "SECONDS"));
  cli.add_option("--shot-delay", shotDelay, "with --screenshot-when: game seconds from the event to the first shot")
      ->type_name("SECONDS")
      ->check(CLI::Validator(app::FiniteIn(0.0, 86400.0), "SECONDS"));
  cli.add_option("--press", presses,
                 "press the shown button of this scene object name (Settings, LargerText ...) once it can be "
                 "pressed; given again, the next one a second later (to show other screens in a screenshot)")
      ->type_name("NAME")
      ->take_all();
  std::string replayFile, raceFile;
  int replayRun = 1;
  std::uint64_t seedGiven = 0;
  auto* seedOption =
      cli.add_option("--seed", seedGiven, "seed the launch's randomness with N (the same roads every launch)")
          ->type_name("N");
  cli.add_option("--replay", replayFile,
                 "play a recorded run back in the window, frame by frame as it was played (a file the game kept "
                 "in its data folder's replays/, or one shapegate-sim --record wrote); the saved data is not "
                 "touched")
      ->type_name("FILE");
  auto* raceOption =
      cli.add_option("--race", raceFile,
                     "race a recorded run: the recorded session is played on to that run's start, then you play "
                     "its road with its figure as a ghost (your own best: replays/best-normal.replay in the data "
                     "folder); the saved data is not touched")
          ->type_name("FILE");
  raceOption->excludes(cli.get_option("--replay"));
  cli.add_option("--replay-run", replayRun,
                 "with --replay or --race: which of the file's runs to play (default 1; a race takes the last run "
                 "of it that ended at a wrong gate)")
      ->check(CLI::Range(1, 100000));
  cli.add_flag("--stats", stats, "print the main thread's time per frame and the draw calls when the game ends");
  if (const int status = app::ParseCommandLine(cli, argc, argv); status >= 0) return status;
  const bool afterGiven = afterOption->count() > 0;
  // A replay: the recorded launch's seed, settings, saved values and screen, its input in
  // place of the player's, and the game clock in fixed steps from the menu on.
  game::Recording recording;
  const game::RecordedRun* replay = nullptr;
  const bool racing = !raceFile.empty();
  if (racing) replayFile = raceFile;
  if (!replayFile.empty()) {
    std::string error;
    if (!game::ReadRecording(replayFile, recording, error)) {
      std::fprintf(stderr, "shapegate: %s: %s\n", replayFile.c_str(), error.c_str());
      return 1;
    }
    if (recording.game != game::GameVersion()) {
      std::fprintf(stderr, "shapegate: %s was recorded by shapegate %s; this is %s, which does not play it\n",
                   replayFile.c_str(), recording.game.c_str(), game::GameVersion().c_str());
      return 1;
    }
    if (static_cast<std::size_t>(replayRun) > recording.runs.size()) {
      std::fprintf(stderr, "shapegate: %s holds %zu run(s)\n", replayFile.c_str(), recording.runs.size());
      return 1;
    }
    replay = &recording.runs[static_cast<std::size_t>(replayRun) - 1];
    if (racing) {
      // The whole recorded session is played through first, headless and undrawn, for where its
      // last finished run began and where its figure went.
      game::RaceRoad::Start start;
      const auto prepare = [&](engine::HeadlessPlatform& headless, std::string& why) {
        headless.paceWhileWorkPending = true;
        headless.decoder = [](std::span<const std::uint8_t> bytes) { return engine::DecodePicture(bytes); };
        for (const auto& [name, value] : replay->sets)
          if (!app::ApplySet(name, value, why)) return false;
        for (const auto& [name, value] : common.sets)
          if (!app::ApplySet(name, value, why)) return false;
        return true;
      };
      if (!game::StudyRace(recording, *replay, prepare, start, error)) {
        std::fprintf(stderr, "shapegate: %s: %s\n", replayFile.c_str(), error.c_str());
        return 1;
      }
      game::RaceRoad::Arm(std::move(start));
    }
    for (const auto& [name, value] : replay->sets)
      if (!app::ApplySet(name, value, error)) {
        std::fprintf(stderr, "shapegate: %s: --set %s: %s\n", replayFile.c_str(), name.c_str(), error.c_str());
        return 1;
      }
    options.logicalSize = engine::Vec2(replay->displayWidth, replay->displayHeight);
    // Its usage reports went out when it was played, under its player's id (often somebody
    // else's: a recording sent with a bug report): played again, nothing is sent.
    auto delivery = game::AnalyticsDelivery::Shared().options();
    delivery.sendNothing = true;
    game::AnalyticsDelivery::Shared().SetOptions(delivery);
  }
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
  // A replay plays on a store of its own, in memory: the player's saved data stays as it is.
  const std::optional<std::filesystem::path> dataFolder = replay ? std::nullopt
                                                          : common.dataDir.empty()
                                                              ? engine::SettingsStore::DefaultFolder("shapegate")
                                                              : std::optional<std::filesystem::path>(common.dataDir);
  // One copy of the game per data folder: a second one says so and leaves everything alone.
  std::unique_ptr<engine::FolderLock> running;
  if (dataFolder) {
    std::string why;
    switch (engine::FolderLock::Take(*dataFolder, running, why)) {
      case engine::FolderLock::Result::Taken:
        // A later copy on this folder asks this one to come to the front instead.
        if (!running->Listen(why)) engine::Log::Info("A later copy cannot bring this window to the front: " + why);
        break;
      case engine::FolderLock::Result::HeldElsewhere: {
        // The running copy's window comes up; where nobody answers (the runner has the folder),
        // the player is told where to look.
        const bool raised = engine::FolderLock::AskHolderToShow(*dataFolder);
        const std::string text =
            "Shapegate is already running (data folder " + dataFolder->string() +
            (raised ? "); its window was asked to come to the front. This copy closes and leaves your saved data alone."
                    : "). Switch to its window; this copy closes and leaves your saved data alone.");
        engine::Log::Error(text);
        if (!raised) engine::ShowNotice("Shapegate is already running", text);
        return 1;
      }
      case engine::FolderLock::Result::Failed: engine::Log::Warning("Data folder not locked: " + why); break;
    }
    options.placementFile = *dataFolder / "window.json";
    options.controllerMappings = *dataFolder / "gamecontrollerdb.txt";
  } else if (!replay) {
    engine::Log::Error(
        "No home folder (HOME is not set and the system names none): this session's settings and scores are kept in "
        "memory only");
  }

  // The launch's seed is kept with its recording, so the run can be played again.
  std::uint64_t seed = 0;
  if (replay) {
    seed = replay->seed;
  } else if (seedOption->count() > 0) {
    seed = seedGiven;
  } else {
    std::random_device entropy;
    seed = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
  }
  engine::Random::Seed(seed);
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
  // The loading scene's web client wants libcurl, but the pictures do not: it loads on a thread
  // of its own once the first download needs it, and none of the frame thread's work waits for
  // it. Not before: while the loader takes its two dozen libraries it holds its lock, and every
  // thread the game starts (a new thread's set-up takes that lock) and the GL driver's shader
  // compiles (which ask the loader for the program's symbols) wait for it.
  engine::CurlLibrary::LoadInBackgroundWhenNeeded();
  auto store =
      dataFolder ? std::make_unique<engine::SettingsStore>(*dataFolder) : std::make_unique<engine::SettingsStore>();
  if (replay)
    for (const auto& value : replay->store)
      if (!game::PutStored(*store, value)) {
        std::fprintf(stderr, "shapegate: %s: the saved value %s is not a %s\n", replayFile.c_str(), value.key.c_str(),
                     value.type.c_str());
        return 1;
      }
  engine::LaunchTimeline::Mark("store");
  engine::Engine engine(platform, std::move(store));
  if (autoplay) {
    // With --press, the bot takes over once the presses are made (it would press a start button
    // of its own first).
    game::AutoplayConfig::enabled = presses.empty();
    game::AutoplayConfig::missRate = 0.03f;
    // Reads the help for a moment, as a player does; the road ahead fills up meanwhile.
    game::AutoplayConfig::tutorialDelay = 3.0f;
    game::AutoplayConfig::resultsDelay = 2.0f;  // and looks at the score
  }
  game::RegisterScenes(engine.scenes());
  engine.scenes().RequestLoad(0);
  bool menuBuilt = false;
  game::ReplayTape tape;
  // Every session is taken down from the menu on, and each run that ends leaves the session so
  // far as the last (and perhaps the best) run of its difficulty in replays/.
  std::unique_ptr<game::RunKeeper> keeper;
  const engine::Vec2 recordedScreen = platform.DisplaySize();
  if (racing) {
    tape.Play(*replay, game::RaceRoad::start().frame);
  } else if (replay) {
    tape.Play(*replay);
  } else if (dataFolder) {
    keeper = std::make_unique<game::RunKeeper>(*dataFolder / "replays");
    game::RecordedRun start;
    start.seed = seed;
    start.difficulty = "Normal";
    start.sets = common.sets;
    // Today's road is the day's: a replay on another day lays the same one.
    if (std::none_of(start.sets.begin(), start.sets.end(), [](const auto& s) { return s.first == "DAILY_DATE"; }))
      start.sets.emplace_back("DAILY_DATE", game::DailyRoad::DateOf(game::DailyRoad::Today()));
    start.store = game::StoredValues(engine.store());
    start.displayWidth = recordedScreen.x;
    start.displayHeight = recordedScreen.y;
    tape.Record(std::move(start));
    // The best daily run kept last time is today's ghost when it is of today (the board checks).
    keeper->ReadBest("daily", [](game::Recording best) {
      if (best.game == game::GameVersion() && best.runs.back().path) game::GhostBoard::Offer(best.runs.back().path);
    });
    tape.onRunOver = [&tape, &engine, &keeper](const game::DifficultyRow& row) {
      game::Recording kept;
      kept.game = game::GameVersion();
      kept.content = tape.content();
      kept.runs.push_back(tape.Snapshot(engine));
      kept.runs.back().difficulty = row.name;
      std::string mode = row.name;
      for (char& c : mode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Today's road is kept apart from the difficulties', with its figure path for the ghost.
      if (game::DailyRoad::active) {
        mode = "daily";
        if (auto* trail = engine.world().FindObjectOfType<game::FigureTrail>()) kept.runs.back().path = trail->Finish();
      }
      const int score = kept.runs.back().score;
      keeper->Keep(mode, std::move(kept), score);
    };
  }
  if (racing)
    engine.onInputReady = [&tape, &engine, &replayFile](engine::InputState& in) {
      tape.OnInputReady(engine, in);
      const int frame = tape.Frame(engine);
      if (frame != game::RaceRoad::start().frame + 1) return;
      if (game::RaceRoad::CheckAtDrop(engine.world().FindObjectOfType<game::GameManager>(), frame))
        engine::Log::Notice("The race is on: your run against the recorded one (score " +
                            std::to_string(game::RaceRoad::start().path->score) + ")");
      else
        std::fprintf(stderr, "shapegate: %s: the road came out otherwise than recorded: raced with no ghost\n",
                     replayFile.c_str());
    };
  else if (replay || keeper)
    engine.onInputReady = [&tape, &engine](engine::InputState& in) { tape.OnInputReady(engine, in); };
  engine.onSceneLoaded = [&menuBuilt, &tape, &engine](const std::string& name, int) {
    engine::LaunchTimeline::Mark(name == game::kGameSceneName ? "menu scene built" : "loading scene built");
    if (name != game::kGameSceneName) return;
    menuBuilt = true;
    tape.OnSceneLoaded(engine, name);
  };
  // --screenshot-when: the moment comes from the trace, listened to only for this.
  double shootAt = when.empty() ? after : -1.0;
  if (!when.empty()) {
    const auto eq = when.find('=');
    const std::string kind = when.substr(0, eq), value = eq == std::string::npos ? "" : when.substr(eq + 1);
    engine::Trace::SetListener([&engine, &shootAt, after, shotDelay, kind, value](const engine::Trace::Fields& line) {
      // Kinds the frame thread emits (a gate, a screen) are the ones worth a picture.
      if (line.value("kind", "") != kind || shootAt >= 0.0 || engine.time().unscaledTime < after) return;
      bool match = value.empty();
      for (const auto& [key, field] : line.items()) match = match || (field.is_string() && field == value);
      if (match) shootAt = engine.time().time + shotDelay;
    });
  }
  int shot = 0;
  std::size_t pressed = 0;
  double pressAt = 0.0;
  FrameMeter meter(2.0);
  int result = 0;
  bool trimmed = false;
  engine::HeapTrimmer heapTrimmer(60.0);
  double nextAskCheck = 0.0;
  bool replayed = false, raced = false;
  while (!engine.quitRequested()) {
    // A race: the recorded session up to its run's drop, many steps at a time and undrawn.
    if (racing && tape.started() && tape.content() == recording.content) {
      // Its sounds are not heard (they would all come at once); the drop's is.
      const int left = game::RaceRoad::start().frame - tape.Frame(engine);
      platform.Audio().DropOneShots(left > 1);
      if (left > 1) engine.RunUndrawnSteps(std::min(left - 1, 600));
      platform.Audio().DropOneShots(game::RaceRoad::start().frame - tape.Frame(engine) > 1);
    }
    if (stats) meter.Begin();
    // From the frame that builds the menu on, fixed steps: what a recording needs to play
    // back the same anywhere.
    if (const auto next = engine.scenes().pending(); next && engine.scenes().NameOf(*next) == game::kGameSceneName)
      engine.time().fixedSteps = true;
    // A window made another size lays the menus out anew: the rest of the session would not
    // play back the same, so it is no longer taken down.
    if (tape.recording() && platform.DisplaySize() != recordedScreen) {
      engine::Log::Info("The window changed size: this session's runs are no longer kept for replay");
      tape.Stop();
    }
    engine.RunFrame();
    // A few times a second: did a later copy on this data folder ask for this window?
    if (running && engine.time().unscaledTime >= nextAskCheck) {
      nextAskCheck = engine.time().unscaledTime + 0.25;
      if (running->ShowAsked()) {
        engine::Log::Info("Another copy of the game was started on this data folder: this window comes to the front");
        platform.BringToFront();
      }
    }
    if (stats) meter.End(platform, engine.time().unscaledTime);
    // --press: each button once it can be pressed, a second after the one before.
    if (menuBuilt && pressed < presses.size() && engine.time().unscaledTime >= pressAt)
      if (const auto target = game::menu_driver::FindPressable(engine.world(), presses[pressed])) {
        target->button->Click();
        ++pressed;
        pressAt = engine.time().unscaledTime + 1.0;
        if (autoplay && pressed == presses.size()) game::AutoplayConfig::enabled = true;
      }
    if (racing && game::RaceRoad::resultsDue && !raced) {
      raced = true;
      std::printf("raced run %d of %s: score %d, the ghost's %d\n", replayRun, replayFile.c_str(),
                  game::RaceRoad::lastScore, game::RaceRoad::start().path->score);
      std::fflush(stdout);
    }
    if (replay && tape.started() && !replayed) {
      if (tape.content() != recording.content) {
        std::fprintf(stderr,
                     "shapegate: %s was recorded with other game data (content %s; this launch plays %s), so it is "
                     "not played\n",
                     replayFile.c_str(), recording.content.c_str(), tape.content().c_str());
        result = 1;
        break;
      }
      if (!racing && tape.Frame(engine) >= replay->frames) {
        replayed = true;
        const game::RecordedRun played = tape.Snapshot(engine);
        if (played.score != replay->score || played.gates != replay->gates || played.gameOver != replay->gameOver) {
          std::fprintf(stderr,
                       "shapegate: %s: run %d (seed %llu) went otherwise: score %d (recorded %d), gates %d (%d), "
                       "game over at frame %d (%d)\n",
                       replayFile.c_str(), replayRun, static_cast<unsigned long long>(replay->seed), played.score,
                       replay->score, played.gates, replay->gates, played.gameOver, replay->gameOver);
          result = 1;
        } else {
          std::printf("replayed run %d of %s frame-exact: score %d, %d gates, %d frames\n", replayRun,
                      replayFile.c_str(), played.score, played.gates, played.frames);
        }
        // Done, unless a picture is still to be taken.
        if (screenshot.empty() || result != 0) break;
      }
    }
    if (menuBuilt && platform.lastFrameStats().drawn) {
      engine::LaunchTimeline::Mark("first menu frame");
      // The loading's scratch (downloads, parsed files, the loading scene, the shader
      // compiler's work) is freed by now, but the heap keeps its pages: give them back.
      if (!trimmed) heapTrimmer.TrimNow(engine.time().unscaledTime);
      trimmed = true;
    }
    // And once a minute after that, between two frames.
    if (trimmed) heapTrimmer.AfterFrame(engine.time().unscaledTime);
    // After --after the clock is real time; from an event on, game time (a frame that saves a
    // picture takes long, and the game's clock steps no more than a few frames' worth).
    const double now = when.empty() ? engine.time().unscaledTime : engine.time().time;
    if (!screenshot.empty() && shootAt >= 0.0 && now >= shootAt + shot * shotGap) {
      std::string file = screenshot;
      if (shots > 1) {
        const auto dot = file.rfind('.');
        const std::string number = "-" + std::to_string(shot + 1);
        file = dot == std::string::npos ? file + number : file.substr(0, dot) + number + file.substr(dot);
      }
      const bool saved = platform.SaveScreenshot(file);
      engine::Log::Notice(saved ? "Saved a screenshot to " + file : "Could not save a screenshot to " + file);
      result = saved ? result : 1;
      if (++shot >= shots) break;
    }
    if (stats && afterGiven && screenshot.empty() && engine.time().unscaledTime >= after) break;
  }
  // Every way out of the loop is an orderly quit (window closed, SIGTERM, the game's own quit,
  // a screenshot taken): what was put but not saved yet is written now.
  engine.store().SavePending();
  engine::Trace::SetListener(nullptr);
  if (stats) {
    std::printf("start-up: %s\n", engine::LaunchTimeline::Report().c_str());
    meter.Print(stdout);
  }
  return result;
}
