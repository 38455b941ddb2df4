// What a player sees on the console at a normal launch of the game with its own content server
// out of reach (the default build's never resolves, as on a machine that is offline) and, here, most likely no sound
// card: no warnings, none of the sound library's own lines, one short line a file; --verbose gives the full story.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/build_settings.hpp"
#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::RunProcess;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The game runs until its menu scene has been up for 6 s of game time (counted from the scene's
// load), saves a screenshot and quits: the whole launch and some time on the menu, however long
// a busy machine takes to get there.
testing_support::ProcessResult Launch(const testing_support::TempDir& data, bool verbose) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  unsetenv("SDL_AUDIODRIVER");  // the machine's own sound, as a player has it
  std::vector<std::string> argv{SHAPEGATE_GAME_PATH,
                                "--data-dir",
                                data.path().string(),
                                "--size",
                                "360x640",
                                "--screenshot",
                                (data.path() / "shot.png").string(),
                                "--after",
                                "0",
                                "--screenshot-when",
                                "scene=Game",
                                "--shot-delay",
                                "6"};
  if (verbose) argv.push_back("--verbose");
  return RunProcess(argv, 140);
}

TEST(Console, ANormalLaunchOfflineWarnsOfNothing) {
  testing_support::TempDir data;
  const auto r = Launch(data, false);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  int notFetched = 0;
  for (const auto& line : Lines(r.stderrText)) {
    EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
    EXPECT_EQ(line.rfind("[warning]", 0), std::string::npos) << line;
    if (line.find(" not fetched from " + game::BuildSettings::Get().CONTENT_BASE_URL + " (") != std::string::npos) {
      EXPECT_EQ(line.rfind("[info] ", 0), 0u) << line;
      ++notFetched;
    }
  }
  EXPECT_EQ(notFetched, 5) << "the admin file, three banner pictures and the game-data file\n" << r.stderrText;
}

// Without --verbose the console holds only what a player can act on: no errors (a build without
// analytics settings is not one), and of the information lines only the files not fetched, a
// missing sound device and the screenshot asked for; the game's own progress lines (the
// loading's steps, the screens') stay in the trace and --verbose.
TEST(Console, ANormalLaunchPrintsOnlyWhatThePlayerCanActOn) {
  testing_support::TempDir data;
  const auto quiet = Launch(data, false);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.stderrText;
  const auto lines = Lines(quiet.stderrText);
  for (const auto& line : lines) {
    EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
    const bool known = line.find(" not fetched from ") != std::string::npos ||
                       line.rfind("[info] No sound device (", 0) == 0 ||
                       line.rfind("[info] Saved a screenshot to ", 0) == 0;
    EXPECT_TRUE(known) << line;
  }
  EXPECT_LE(lines.size(), 7u) << quiet.stderrText;
  testing_support::TempDir again;
  const auto verbose = Launch(again, true);
  for (const char* line : {"[info] ====> UI Controller Enable <====", "[info] Amazontrack GetAdminData",
                           "[info] Could not resolve all Firebase dependencies: UnavailableMissing"})
    EXPECT_NE(verbose.stderrText.find(line), std::string::npos) << line << "\n" << verbose.stderrText;
}

TEST(Console, VerboseTellsEveryFailureInFull) {
  testing_support::TempDir data;
  const auto r = Launch(data, true);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  int failed = 0;
  for (const auto& line : Lines(r.stderrText))
    if (line.rfind("[warning] HTTP GET " + game::BuildSettings::Get().CONTENT_BASE_URL + "/", 0) == 0) ++failed;
  EXPECT_EQ(failed, 5) << r.stderrText;
}

}  // namespace
