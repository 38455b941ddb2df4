// One copy of the game per data folder: a second game or a runner on a folder in use says so
// and touches nothing there; once the first copy is gone the folder is free again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
