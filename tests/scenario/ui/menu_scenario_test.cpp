// The menus driven from outside through the headless runner, as an operator's scenario does:
// buttons pressed by name, labels read from the trace, settings kept across launches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sim_process.hpp"

namespace {

using testing_support::RunSim;
using testing_support::SimResult;

// Matches the start of a label's text at any point of the run, so a text that was replaced later
// still counts.
bool HasText(const SimResult& r, const std::string& name, const std::string& start) {
  for (const auto& l : r.Of("text"))
    if (l["name"] == name && l["text"].get<std::string>().starts_with(start)) return true;
  return false;
}

// Looks for one change of a screen in the given direction. A screen opened and then closed matches
// both true and false, as Languages does below.
bool HasScreen(const SimResult& r, const std::string& name, bool shown) {
  for (const auto& l : r.Of("screen"))
    if (l["name"] == name && l["shown"] == shown) return true;
  return false;
}

TEST(MenuScenario, PicksGermanInTheSettingsAndStartsAnExtremeRunByName) {
  const auto r = RunSim({"--seed", "3"},
                        "set duration 0\nlaunch\nuntil scene=Game timeout 30\npress Settings\npress Languages\n"
                        "press LanguageGerman\npress LanguagesClose\npress PlayExtreme\nseconds 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(HasScreen(r, "Settings", true));
  EXPECT_TRUE(HasScreen(r, "Languages", true));
  EXPECT_TRUE(HasScreen(r, "Languages", false));
  EXPECT_TRUE(HasText(r, "HelpText", "Tippen oder")) << "the help label in German";
  // Filled in one pass over the trace, because the order of the lines matters and not just their
  // presence.
  bool german = false, extreme = false, savedAfter = false;
  for (const auto& l : r.trace) {
    if (l["kind"] == "store" && l["key"] == "Language" && l["value"] == 4) german = true;
    if (l["kind"] == "report" && l["name"] == "Gameplay Extreme") extreme = true;
    // Counts a save only once the German value has been written; an earlier save would not have
    // stored it.
    if (german && l["kind"] == "store" && l["op"] == "save") savedAfter = true;
  }
  EXPECT_TRUE(german) << "German is saved as 4";
  EXPECT_TRUE(savedAfter) << "the run start saves it";
  EXPECT_TRUE(extreme);
}

// The store's writes of one key, in order.
std::vector<int> StoreWrites(const SimResult& r, const std::string& key) {
  // Repeated writes are kept, so a test can tell one write from several and see the steps between.
  std::vector<int> out;
  for (const auto& l : r.Of("store"))
    if (l["op"] == "set" && l["key"] == key) out.push_back(l["value"].get<int>());
  return out;
}

TEST(MenuScenario, TheNewSettingsRowsBySlideKeyAndPress) {
  const auto r = RunSim({"--seed", "3"},
                        "set duration 0\nlaunch\nuntil scene=Game timeout 30\npress Settings\n"
                        "slide MusicVolume 30\nslide EffectsVolume 0\npress ReduceMotion\npress LargerText\n"
                        "press LargerText\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::vector<int> music = StoreWrites(r, "musicVolume");
  // back() on an empty vector is undefined, so the test stops here if the slide wrote nothing.
  ASSERT_FALSE(music.empty());
  // Only the last write is compared, since a drag may store values on its way.
  EXPECT_EQ(music.back(), 30) << "the drag ends at 30 %";
  EXPECT_EQ(StoreWrites(r, "effectsVolume").back(), 0);
  // One press, and exactly one write.
  EXPECT_EQ(StoreWrites(r, "reduceMotion"), std::vector<int>{1});
  // Each press goes one step up and is stored separately: 125 after the first, 150 after the
  // second.
  EXPECT_EQ(StoreWrites(r, "textScale"), (std::vector<int>{125, 150}));
  EXPECT_TRUE(HasText(r, "MusicVolumeValue", "30 %"));
}

TEST(MenuScenario, ASlideOnWhatIsNoSliderStopsWithItsLine) {
  // The slide is the fifth line of the script, after set, launch, until and press, which is why
  // ":5" is looked for in the error.
  const auto r = RunSim({}, "set duration 0\nlaunch\nuntil scene=Game timeout 30\npress Settings\nslide Rate 50\n", 60);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find(":5"), std::string::npos) << r.stderrText;
}

TEST(MenuScenario, PressingAButtonThatIsNotShownStopsWithItsLine) {
  // The help panel has not been opened, so its close button is not on show. The press is the
  // script's fourth line, and the error has to name both the line and the button.
  const auto r = RunSim({}, "set duration 0\nlaunch\nuntil scene=Game timeout 30\npress HelpClose\n", 60);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find(":4"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("HelpClose"), std::string::npos) << r.stderrText;
}

}  // namespace
