// The game as a player's machine gets it: installed into a fresh prefix, with its menu entry,
// icon and metadata in the places a desktop looks, and the installed game starting (headless,
// on the offscreen video driver) with its text drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::RunProcess;

// Installs the build tree into a temporary prefix once for the whole suite, then inspects and runs
// what landed there. SetUpTestSuite keeps the result of the install and SetUp asserts it before
// each test, so a failed install fails every test with its output instead of a trail of missing
// files. The tests share the prefix, and the one that starts the game writes its data folder and
// screenshot into it.
class InstalledGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Comes before the install, whose command line needs the path.
    prefix_ = new testing_support::TempDir();
    installed_ = RunProcess(
        {SHAPEGATE_CMAKE_COMMAND, "--install", SHAPEGATE_BINARY_DIR, "--prefix", prefix_->path().string()}, 300);
  }
  // The folder object is held by a plain pointer, so its destructor runs only through this delete.
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(installed_.exitCode, 0) << installed_.stdoutText << installed_.stderrText; }
  // Usable only between suite set-up and tear-down, while prefix_ is set. The argument must be
  // relative: joining a path with a leading slash would drop the prefix.
  static fs::path At(const std::string& relative) { return prefix_->path() / relative; }

  // A pointer, so that the folder is made at suite set-up and not during static initialisation.
  static inline testing_support::TempDir* prefix_ = nullptr;
  static inline testing_support::ProcessResult installed_;
};

TEST_F(InstalledGame, PutsEveryFileWhereADesktopLooks) {
  for (const char* file :
       {"games/shapegate", "games/shapegate-sim", "games/shapegate-content", "share/man/man6/shapegate.6.gz",
        "share/applications/shapegate.desktop", "share/metainfo/com.shapegate.shapegate.metainfo.xml",
        "share/icons/hicolor/scalable/apps/shapegate.svg", "share/icons/hicolor/16x16/apps/shapegate.png",
        "share/icons/hicolor/48x48/apps/shapegate.png", "share/icons/hicolor/256x256/apps/shapegate.png",
        "share/doc/shapegate/LICENSE", "share/doc/shapegate/copyright"})
    EXPECT_TRUE(fs::is_regular_file(At(file))) << file;
  EXPECT_FALSE(fs::exists(At("bin/unit_tests")));
  EXPECT_FALSE(fs::exists(At("bin/shapegate-render-demo")));
}

TEST_F(InstalledGame, TheMenuEntryAndMetadataPassTheirValidators) {
  // The build passes an empty string for a tool it did not find; either one missing skips the
  // whole test.
  if (std::string(SHAPEGATE_DESKTOP_FILE_VALIDATE).empty() || std::string(SHAPEGATE_APPSTREAMCLI).empty())
    GTEST_SKIP() << "desktop-file-validate or appstreamcli missing (scripts/install-deps.sh installs them)";
  const auto desktop = RunProcess({SHAPEGATE_DESKTOP_FILE_VALIDATE, At("share/applications/shapegate.desktop")}, 60);
  EXPECT_EQ(desktop.exitCode, 0) << desktop.stdoutText << desktop.stderrText;
  // The validator can exit with 0 and still print hints, so silence is required as well.
  EXPECT_EQ(desktop.stdoutText + desktop.stderrText, "") << "not even a hint";
  // With --no-net the result does not depend on a connection.
  const auto meta = RunProcess(
      {SHAPEGATE_APPSTREAMCLI, "validate", "--no-net", At("share/metainfo/com.shapegate.shapegate.metainfo.xml")}, 60);
  EXPECT_EQ(meta.exitCode, 0) << meta.stdoutText << meta.stderrText;
}

TEST_F(InstalledGame, TheInstalledGameStartsAndDrawsItsText) {
  const auto version = RunProcess({At("games/shapegate").string(), "--version"}, 30);
  EXPECT_EQ(version.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so this means "begins
  // with".
  EXPECT_EQ(version.stdoutText.rfind("shapegate ", 0), 0u) << version.stdoutText;

  // No window system needed: the offscreen driver still gives the game its GL context.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The dummy driver needs no sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path shot = At("shot.png");
  // Data folder and screenshot both lie inside the prefix, away from the player's own files.
  const auto run = RunProcess({At("games/shapegate").string(), "--data-dir", At("data").string(), "--size", "360x640",
                               "--set", "duration=0.1", "--screenshot", shot.string(), "--after", "2"},
                              120);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(fs::is_regular_file(shot)) << run.stderrText;
  // The word anywhere on stderr fails the test, so a new harmless message that mentions a font
  // would too.
  EXPECT_EQ(run.stderrText.find("font"), std::string::npos) << "every font was found:\n" << run.stderrText;
  EXPECT_TRUE(fs::is_regular_file(At("data/settings.db")));
  EXPECT_TRUE(fs::is_regular_file(At("data/window.json")));
}

}  // namespace
