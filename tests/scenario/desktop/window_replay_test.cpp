// A run recorded by the headless runner plays back in the real game's window frame by frame
// (fixed steps from the menu on, on the screen it was recorded on), and the window refuses a
// recording made with other game data before anything of it is played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/daily_road.hpp"
#include "replay/recording.hpp"
#include "support/child_process.hpp"
#include "support/content_site.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::RunProcess;
using testing_support::RunSim;

void UseOffscreenWindow() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(WindowReplay, ARunnerRecordingPlaysFrameExactInTheWindow) {
  UseOffscreenWindow();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* scenario;
  };
  const Case cases[] = {
      // The bot's presses on the menu, its taps in the run, a game over.
      {"bot-normal-to-the-game-over", {"--seed", "4", "--autoplay", "--runs", "1", "--miss-rate", "0.3"}, ""},
      // Taps during the drop, the tutorial, pause and resume, keys, on a landscape screen.
      {"taps-keys-and-pause-in-landscape",
       {"--seed", "12", "--size", "1280x720"},
       "set duration 0\nlaunch\nuntil scene=Game timeout 10\npress PlayEasy\nseconds 0.6\ntap\ntap\n"
       "seconds 1.2\ntap\nseconds 1.0\ntap\npress Pause\nseconds 0.5\npress Resume\nseconds 1\nkey space\n"
       "seconds 2\n"},
      // The player's own controls from the saved data: the shape on Q, the pad's X and the right
      // mouse button, pause on the pad's start.
      {"rebound-shape-key-pad-and-mouse",
       {"--seed", "9"},
       "store text controlsShape key:113 pad:2 mouse:3\nstore text controlsPause key:27 pad:6\nlaunch\n"
       "until scene=Game timeout 10\npress PlayNormal\nseconds 0.6\nkey q\nseconds 1.2\ntap\nseconds 1\nkey q\n"
       "pad x\nmouse right\nseconds 0.5\npad start\nseconds 0.5\npress Resume\nseconds 1\nkey q\nseconds 2\n"},
  };
  for (const auto& c : cases) {
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "run.replay").string();
    std::vector<std::string> record = c.args;
    record.insert(record.end(), {"--offline", "--record", file});
    const auto recorded = RunSim(record, c.scenario);
    ASSERT_EQ(recorded.exitCode, 0) << c.name << ": " << recorded.stderrText;
    ASSERT_FALSE(recorded.Of("gate").empty()) << c.name << ": the recording reaches a gate";

    const auto played = RunProcess({SHAPEGATE_GAME_PATH, "--replay", file}, 240);
    EXPECT_EQ(played.exitCode, 0) << c.name << ": " << played.stderrText;
    EXPECT_NE(played.stdoutText.find("frame-exact"), std::string::npos) << c.name << ": " << played.stdoutText;
  }
}

TEST(WindowReplay, ARecordingMadeWithOtherGameDataIsRefusedWithOneLine) {
  UseOffscreenWindow();
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "run.replay").string();
  const auto recorded =
      RunSim({"--seed", "8", "--autoplay", "--runs", "1", "--miss-rate", "0.5", "--offline", "--record", file}, "");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.stderrText;
  // The server here has tables of its own.
  testing_support::ContentSite site;
  const auto other =
      RunProcess({SHAPEGATE_GAME_PATH, "--set", "CONTENT_BASE_URL=" + site.server.Url(""), "--replay", file}, 120);
  EXPECT_EQ(other.exitCode, 1);
  EXPECT_NE(other.stderrText.find("was recorded with other game data"), std::string::npos) << other.stderrText;
  EXPECT_EQ(other.stdoutText.find("replayed"), std::string::npos);

  const auto missing = RunProcess({SHAPEGATE_GAME_PATH, "--replay", (dir.path() / "none.replay").string()}, 30);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.stderrText.find("cannot read it"), std::string::npos) << missing.stderrText;
}

}  // namespace

namespace {

// Today's road in the window: its run is kept apart from the difficulties' with its figure path,
// the next launch on that day reads it and runs it as a ghost, and the day after has none.
TEST(WindowReplay, TheBestDailyRunIsKeptWithItsPathAndIsTheNextLaunchsGhost) {
  UseOffscreenWindow();
  testing_support::TempDir dir;
  const auto data = dir.path() / "data";
  // Until the run's wrong gate, or its first gate (the ghost is there from the run's start).
  const auto launch = [&](const char* date, bool toTheEnd) {
    std::vector<std::string> args = {SHAPEGATE_GAME_PATH,
                                     "--verbose",
                                     "--seed",
                                     "3",
                                     "--set",
                                     std::string("DAILY_DATE=") + date,
                                     "--press",
                                     "Daily",
                                     "--autoplay",
                                     "--data-dir",
                                     data.string(),
                                     "--screenshot",
                                     (dir.path() / "end.png").string()};
    if (toTheEnd)
      args.insert(args.end(), {"--screenshot-when", "gate=fail", "--shot-delay", "0.5"});
    else
      args.insert(args.end(), {"--screenshot-when", "gate", "--after", "0"});
    return RunProcess(args, 240);
  };
  const auto first = launch("2026-12-25", true);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const auto best = data / "replays" / "best-daily.replay";
  game::Recording kept;
  std::string error;
  ASSERT_TRUE(game::ReadRecording(best.string(), kept, error)) << error;
  ASSERT_NE(kept.runs.back().path, nullptr) << "a daily run keeps its figure path";
  EXPECT_EQ(kept.runs.back().path->day, *game::DailyRoad::DayOf("2026-12-25"));
  EXPECT_EQ(kept.runs.back().path->score, kept.runs.back().score);
  EXPECT_GT(kept.runs.back().path->points.size(), 10u);
  EXPECT_FALSE(std::filesystem::exists(data / "replays" / "best-normal.replay")) << "kept apart from Normal's";
  EXPECT_EQ(first.stderrText.find("as a ghost"), std::string::npos) << "no best yet, no ghost";

  const auto again = launch("2026-12-25", false);
  ASSERT_EQ(again.exitCode, 0) << again.stderrText;
  EXPECT_NE(again.stderrText.find("Today's best run (score " + std::to_string(kept.runs.back().score) + ","),
            std::string::npos)
      << again.stderrText;
  const auto nextDay = launch("2026-12-26", false);
  ASSERT_EQ(nextDay.exitCode, 0) << nextDay.stderrText;
  EXPECT_EQ(nextDay.stderrText.find("as a ghost"), std::string::npos) << "another day's road";
}

TEST(WindowReplay, TheWindowKeepsItsRunsAndTheRunnerPlaysThemBack) {
  UseOffscreenWindow();
  testing_support::TempDir dir;
  const auto data = dir.path() / "data";
  // The bot plays in the window until its first run ends (this seed's ends within 20 s).
  const auto played =
      RunProcess({SHAPEGATE_GAME_PATH, "--seed", "5", "--autoplay", "--data-dir", data.string(), "--screenshot",
                  (dir.path() / "end.png").string(), "--screenshot-when", "gate=fail", "--shot-delay", "0.5"},
                 240);
  ASSERT_EQ(played.exitCode, 0) << played.stderrText;
  const auto last = data / "replays" / "last-normal.replay", best = data / "replays" / "best-normal.replay";
  ASSERT_TRUE(std::filesystem::exists(last)) << played.stderrText;
  EXPECT_TRUE(std::filesystem::exists(best));
  const auto again = RunSim({"--replay", last.string(), "--report"}, "");
  EXPECT_EQ(again.exitCode, 0) << again.stderrText;
  EXPECT_NE(again.stdoutText.find("frame-exact"), std::string::npos) << again.stdoutText;
  ASSERT_FALSE(again.Of("gate").empty());
  EXPECT_EQ(again.Of("gate").back()["result"], "fail") << "the kept run ends at its wrong gate";
}

}  // namespace
