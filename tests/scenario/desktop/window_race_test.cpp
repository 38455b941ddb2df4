// A race in the real game's window: a recorded run (the runner's, or the player's own best kept
// in the data folder) is played on to its start and raced with its figure as the ghost; the
// player's saved data is left alone; a recording of other game data or another version is
// refused with one line, and with the ghost setting off there is no ghost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "replay/recording.hpp"
#include "support/child_process.hpp"
#include "support/content_site.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::RunProcess;
using testing_support::RunSim;

// Makes a recording with the game or the runner, starts the game on it with --race and judges the
// outcome by exit code, console text and file contents. Each test calls this function first,
// because the video and audio drivers are chosen through the environment before a game starts. An
// existing display is used if there is one; sound always goes to the dummy driver. Race() is the
// launch for races that should take place, while the refusal test builds its own command line.
// Every recording lives in a temporary folder of its own test or row.
void UseOffscreenWindow() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A file that cannot be opened reads as an empty string, not as an error, so two missing files
// would compare equal.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Races `file` with the bot as the player, until the race's wrong gate (or its first gate).
testing_support::ProcessResult Race(const std::string& file, const std::filesystem::path& shot, bool toTheEnd) {
  // --verbose matters because the tests look for the race's progress lines on stderr.
  return RunProcess({SHAPEGATE_GAME_PATH, "--verbose", "--race", file, "--autoplay", "--screenshot", shot.string(),
                     "--screenshot-when", toTheEnd ? "gate=fail" : "gate"},
                    240);
}

TEST(WindowRace, YourOwnBestRunIsRacedWithItsGhostAndYourSavedDataIsLeftAlone) {
  UseOffscreenWindow();
  testing_support::TempDir dir;
  const auto data = dir.path() / "data";
  // The bot plays one game up to its wrong gate. The steps below need the recording and the
  // settings this game leaves in the data folder.
  const auto played =
      RunProcess({SHAPEGATE_GAME_PATH, "--seed", "5", "--autoplay", "--data-dir", data.string(), "--screenshot",
                  (dir.path() / "end.png").string(), "--screenshot-when", "gate=fail", "--shot-delay", "0.5"},
                 240);
  ASSERT_EQ(played.exitCode, 0) << played.stderrText;
  const auto best = data / "replays" / "best-normal.replay";
  game::Recording kept;
  std::string error;
  // Fatal on failure, since the next line takes the last run of what was read.
  ASSERT_TRUE(game::ReadRecording(best.string(), kept, error)) << error;
  const int score = kept.runs.back().score;
  // Taken after the first game and before the race, so any difference later comes from the race.
  const std::string before = Bytes(best), settings = Bytes(data / "settings.db");

  const auto raced = Race(best.string(), dir.path() / "race.png", true);
  ASSERT_EQ(raced.exitCode, 0) << raced.stderrText;
  // The comma closes the number: with a score of 1 the text "(score 1," does not match "(score
  // 12,".
  const std::string ghost = "The raced run (score " + std::to_string(score) + ",";
  EXPECT_NE(raced.stderrText.find(ghost), std::string::npos) << raced.stderrText;
  EXPECT_NE(raced.stderrText.find("The race is on"), std::string::npos) << raced.stderrText;
  // Stops before the player's own score, which the test does not predict; only the ghost's is
  // known from the recording.
  EXPECT_NE(raced.stdoutText.find("raced run 1 of " + best.string() + ": score "), std::string::npos)
      << raced.stdoutText;
  EXPECT_NE(raced.stdoutText.find(", the ghost's " + std::to_string(score) + "\n"), std::string::npos)
      << raced.stdoutText;
  EXPECT_EQ(Bytes(best), before) << "the race keeps no run";
  EXPECT_EQ(Bytes(data / "settings.db"), settings) << "nor touches the saved data";
}

TEST(WindowRace, ARunnerRecordingIsRacedAndWithTheGhostSettingOffThereIsNone) {
  UseOffscreenWindow();
  const struct Row {
    const char* name;
    // Given to the runner while it records. Both rows are raced with the same kind of command
    // line, so the ghost setting reaches the race through the recording.
    const char* scenario;
    bool ghost;
  } rows[] = {{"the setting on", "", true}, {"the setting off", "store int ghostOn 0\n", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "run.replay").string();
    const auto recorded =
        RunSim({"--seed", "4", "--autoplay", "--runs", "1", "--miss-rate", "0.3", "--offline", "--record", file},
               row.scenario);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.stderrText;
    // Stopping at the first gate is enough, as the lines checked below are printed by then.
    const auto raced = Race(file, dir.path() / "race.png", false);
    ASSERT_EQ(raced.exitCode, 0) << raced.stderrText;
    EXPECT_NE(raced.stderrText.find("The race is on"), std::string::npos) << raced.stderrText;
    // Compares presence with the expectation, so one check demands the line in the first row and
    // forbids it in the second.
    EXPECT_EQ(raced.stderrText.find("runs on the road as a ghost") != std::string::npos, row.ghost) << raced.stderrText;
  }
}

TEST(WindowRace, ARecordingOfOtherGameDataOrAnotherVersionIsRefusedWithOneLine) {
  UseOffscreenWindow();
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "run.replay").string();
  // One recording serves both rows: as it is against other game data, and as a relabelled copy for
  // the version case.
  const auto recorded =
      RunSim({"--seed", "8", "--autoplay", "--runs", "1", "--miss-rate", "0.5", "--offline", "--record", file}, "");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.stderrText;
  game::Recording other;
  std::string error;
  ASSERT_TRUE(game::ReadRecording(file, other, error)) << error;
  // Only this field changes, so the version is all that sets the copy apart. The second row below
  // quotes the same text; change both together.
  other.game = "0.9.1 (build 90001)";
  const std::string older = (dir.path() / "older.replay").string();
  ASSERT_TRUE(game::WriteRecording(older, other, error)) << error;
  // Must outlive the loop, since the first row's game fetches its content from here.
  testing_support::ContentSite site;  // a server with tables of its own
  const struct Row {
    const char* name;
    std::string file;
    std::vector<std::string> more;
    const char* line;
  } rows[] = {
      {"other game data",
       file,
       {"--set", "CONTENT_BASE_URL=" + site.server.Url("")},
       "was recorded with other game data"},
      {"another version", older, {}, "was recorded by shapegate 0.9.1 (build 90001); this is"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // No bot and no screenshot to end the game: it has to close by itself when it refuses.
    std::vector<std::string> args = {SHAPEGATE_GAME_PATH, "--race", row.file};
    args.insert(args.end(), row.more.begin(), row.more.end());
    const auto refused = RunProcess(args, 120);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.stderrText.find(row.line), std::string::npos) << refused.stderrText;
    // First and last position agree only if the prefix occurs no more than once. The version text
    // "shapegate 0.9.1" has no colon and does not count.
    EXPECT_EQ(refused.stderrText.find("shapegate: "), refused.stderrText.rfind("shapegate: ")) << "one line";
    // A refused recording must not print a race result either.
    EXPECT_EQ(refused.stdoutText.find("raced"), std::string::npos);
  }
}

}  // namespace
