// One copy of the game per data folder: a second game or a runner on a folder in use says so
// and touches nothing there; once the first copy is gone the folder is free again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/store/folder_lock.hpp"
#include "engine/store/settings_store.hpp"
#include "support/child_process.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(OneCopy, ASecondCopyOnTheSameDataFolderSaysSoAndTouchesNothing) {
  // No desktop to show a message box on: the line on the console is the whole answer.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testing_support::TempDir data;
  {
    engine::SettingsStore s(data.path());
    s.SetString("userguid", "player-1");
    s.SetInt("savedFirstRun", 7);
    ASSERT_TRUE(s.SaveNow());
  }
  const std::string before = Bytes(data.path() / "settings.db");
  std::unique_ptr<engine::FolderLock> first;  // the copy already running
  std::string error;
  ASSERT_EQ(engine::FolderLock::Take(data.path(), first, error), engine::FolderLock::Result::Taken) << error;

  const auto game = testing_support::RunProcess({SHAPEGATE_GAME_PATH, "--data-dir", data.path().string()}, 30);
  EXPECT_EQ(game.exitCode, 1) << game.stderrText;
  EXPECT_NE(game.stderrText.find("Shapegate is already running"), std::string::npos) << game.stderrText;
  const auto sim =
      testing_support::RunProcess({SHAPEGATE_SIM_PATH, "--data-dir", data.path().string(), "--autoplay"}, 30);
  EXPECT_EQ(sim.exitCode, 1) << sim.stderrText;
  EXPECT_NE(sim.stderrText.find("is in use by a running copy of the game"), std::string::npos) << sim.stderrText;

  EXPECT_EQ(Bytes(data.path() / "settings.db"), before) << "the saved data is not touched";
  EXPECT_FALSE(std::filesystem::exists(data.path() / "window.json"));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "settings.db-wal") &&
               std::filesystem::file_size(data.path() / "settings.db-wal") > 0);

  first.reset();  // the first copy quits
  const auto next =
      testing_support::RunSim({"--data-dir", data.path().string()}, "launch\nuntil scene=Game timeout 30\n");
  EXPECT_EQ(next.exitCode, 0) << next.stderrText;
  EXPECT_EQ(engine::SettingsStore(data.path()).GetInt("savedFirstRun"), 8);
}

// Two real copies of the game: the second asks the first to bring its window to the front and
// closes; the first comes forward and plays on, and takes its way of being asked with it when it quits.
TEST(OneCopy, ASecondCopyBringsTheFirstCopysWindowToTheFront) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir data;
  const std::string folder = data.path().string();
  testing_support::BackgroundProcess first(
      {SHAPEGATE_GAME_PATH, "--data-dir", folder, "--size", "360x640", "--verbose"});
  ASSERT_TRUE(first.started());
  // Up once its FIFO is in place (it is put there only when it is already being read).
  const auto fifo = data.path() / engine::FolderLock::kAskFileName;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  struct stat st {};
  while (lstat(fifo.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << first.stderrText();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the player's alone";

  const auto second = testing_support::RunProcess({SHAPEGATE_GAME_PATH, "--data-dir", folder}, 60);
  EXPECT_EQ(second.exitCode, 1) << second.stderrText;
  EXPECT_NE(second.stderrText.find("Shapegate is already running (data folder " + folder +
                                   "); its window was asked to come to the front. This copy closes"),
            std::string::npos)
      << second.stderrText;

  EXPECT_TRUE(
      first.WaitForError("Another copy of the game was started on this data folder: this window comes to "
                         "the front",
                         120))
      << first.stderrText();
  // It plays on: the menu comes, and the launch it saves is its own.
  EXPECT_TRUE(first.WaitForError("====> UI Controller Enable <====", 120)) << first.stderrText();
  EXPECT_EQ(first.Stop(SIGTERM, 60), 0) << "an orderly quit\n" << first.stderrText();
  EXPECT_FALSE(std::filesystem::exists(fifo)) << "gone with the copy that read it";
  EXPECT_EQ(engine::SettingsStore(data.path()).GetInt("savedFirstRun"), 1) << "the first copy's launch, saved";
}

}  // namespace
