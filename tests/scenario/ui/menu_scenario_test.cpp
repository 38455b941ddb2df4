// The menus driven from outside through the headless runner, as an operator's scenario does:
// buttons pressed by name, labels read from the trace, settings kept across launches.
#include <gtest/gtest.h>

#include <string>

#include "support/sim_process.hpp"

namespace {

using testing_support::RunSim;
using testing_support::SimResult;

bool HasText(const SimResult& r, const std::string& name, const std::string& start) {
  for (const auto& l : r.Of("text"))
    if (l["name"] == name && l["text"].get<std::string>().starts_with(start)) return true;
  return false;
}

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
  bool german = false, extreme = false, savedAfter = false;
  for (const auto& l : r.trace) {
    if (l["kind"] == "store" && l["key"] == "Language" && l["value"] == 4) german = true;
    if (l["kind"] == "report" && l["name"] == "Gameplay Extreme") extreme = true;
    if (german && l["kind"] == "store" && l["op"] == "save") savedAfter = true;
  }
  EXPECT_TRUE(german) << "German is saved as 4";
  EXPECT_TRUE(savedAfter) << "the run start saves it";
  EXPECT_TRUE(extreme);
}

TEST(MenuScenario, PressingAButtonThatIsNotShownStopsWithItsLine) {
  const auto r = RunSim({}, "set duration 0\nlaunch\nuntil scene=Game timeout 30\npress HelpClose\n", 60);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find(":4"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("HelpClose"), std::string::npos) << r.stderrText;
}

}  // namespace
