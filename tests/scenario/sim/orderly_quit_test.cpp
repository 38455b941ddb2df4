// An orderly quit writes what the game put in the settings store but had not saved yet (the
// launch count, settings changed in the menus); a killed process loses it, except what the first
// launch saves at once: the new player together with the first launch's count.
#include <gtest/gtest.h>

#include "engine/store/settings_store.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::RunSim;

constexpr const char* kToTheMenu = "launch\nuntil scene=Game timeout 30\nframes 10\n";

bool RanAsFirstLaunch(const testing_support::SimResult& r) {
  for (const auto& l : r.Of("log"))
    if (l["text"] == "Running for the first time!") return true;
  return false;
}

TEST(OrderlyQuit, TheLaunchCountAndPlayerIdOutliveAQuit) {
  testing_support::TempDir data;
  const std::vector<std::string> args{"--data-dir", data.path().string()};
  const auto first = RunSim(args, std::string(kToTheMenu) + "quit\n");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_TRUE(RanAsFirstLaunch(first));
  const std::string id = engine::SettingsStore(data.path()).GetString("userguid");
  EXPECT_EQ(engine::SettingsStore(data.path()).GetInt("savedFirstRun"), 1) << "counted on the way out";

  const auto second = RunSim(args, kToTheMenu);  // the scenario's end is a quit too
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_FALSE(RanAsFirstLaunch(second)) << "the second launch knows the first";
  engine::SettingsStore after(data.path());
  EXPECT_EQ(after.GetInt("savedFirstRun"), 2);
  EXPECT_EQ(after.GetString("userguid"), id) << "the same player";
}

TEST(OrderlyQuit, SettingsChosenInTheMenusOutliveAQuitBeforeAnyRun) {
  testing_support::TempDir data;
  const std::vector<std::string> args{"--data-dir", data.path().string()};
  const auto chose = RunSim(args, std::string(kToTheMenu) +
                                      "press Settings\npress Sound\npress Colors\npress ColorSwatch4\n"
                                      "press ColorsClose\npress Settings\npress Languages\npress LanguageFrench\n"
                                      "press LanguagesClose\nquit\n");
  ASSERT_EQ(chose.exitCode, 0) << chose.stderrText;
  engine::SettingsStore after(data.path());
  EXPECT_EQ(after.GetInt("Language"), 2) << "French";
  EXPECT_EQ(after.GetInt("CurrentColor"), 4) << "green";
  EXPECT_EQ(after.GetInt("soundsOn"), 0);
  const auto next = RunSim(args, kToTheMenu);
  ASSERT_EQ(next.exitCode, 0) << next.stderrText;
  bool french = false;
  for (const auto& l : next.Of("text"))
    if (l["name"] == "NormalBestBest" && l["text"].get<std::string>().rfind("MEILLEUR", 0) == 0) french = true;
  EXPECT_TRUE(french) << "the next launch opens in French";
}

TEST(OrderlyQuit, AKilledProcessLosesWhatWasNotSaved) {
  testing_support::TempDir data;
  // Waits at the menu until the test kills it.
  const auto killed = RunSim({"--data-dir", data.path().string()},
                             std::string(kToTheMenu) + "press Settings\npress Sound\nframes 1000000000\n", 20);
  ASSERT_TRUE(RanAsFirstLaunch(killed)) << killed.stderrText;
  EXPECT_EQ(killed.exitCode, -1) << "it did not end by itself";
  engine::SettingsStore after(data.path());
  EXPECT_EQ(after.GetInt("soundsOn", 1), 1) << "the sound switched off was put but never saved";
  EXPECT_TRUE(after.HasKey("userguid")) << "what the first launch saved is there";
  EXPECT_EQ(after.GetInt("savedFirstRun"), 1) << "saved with the new player, so the next launch is not a first one";
}

}  // namespace
