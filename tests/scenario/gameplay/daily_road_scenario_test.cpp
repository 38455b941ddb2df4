// Today's road, played by the real game headless: DAILY lays the same road for two launches on
// one day and another the next day (the date the test sets), the run plays with Normal's
// tables, and its game over goes to the day's best and the streak, its own results line and its
// own reports; the three difficulties' scores, boards and play count are left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/sim_process.hpp"

namespace {

using testing_support::RunSim;
using testing_support::SimResult;

// The gates of the first run of today's road: the scene that DAILY builds, from its first gate.
std::vector<std::string> DailyGates(const SimResult& r) {
  std::vector<std::string> gates;
  int games = 0;
  for (const auto& l : r.trace) {
    if (l["kind"] == "scene" && l["name"] == "Game") ++games;
    if (games == 2 && l["kind"] == "gate") gates.push_back(l["gate"].get<std::string>());
  }
  return gates;
}

const char* kToTenPoints =
    "launch\nuntil scene=Game timeout 10\npress Daily\nseconds 2\nautoplay on\nuntil score=10 timeout 60\n";

TEST(DailyRoad, TheSameRoadForEveryLaunchOfADayAndAnotherTheNextDay) {
  struct Launch {
    const char* date;
    const char* seed;  // the launch's own randomness differs; the road does not
  };
  const Launch launches[] = {{"2026-12-25", "1"}, {"2026-12-25", "99"}, {"2026-12-26", "1"}};
  std::vector<std::vector<std::string>> roads;
  for (const auto& l : launches) {
    const auto r =
        RunSim({"--offline", "--seed", l.seed, "--miss-rate", "0", "--set", std::string("DAILY_DATE=") + l.date},
               kToTenPoints);
    ASSERT_EQ(r.exitCode, 0) << l.date << ": " << r.stderrText;
    roads.push_back(DailyGates(r));
    ASSERT_GE(roads.back().size(), 10u) << l.date;
    roads.back().resize(10);
  }
  EXPECT_EQ(roads[0], roads[1]) << "two launches on one day";
  EXPECT_NE(roads[0], roads[2]) << "the next day";
}

TEST(DailyRoad, ItsGameOverGoesToTheDaysBestAndStreakWithItsOwnResultsAndReports) {
  const auto r = RunSim({"--offline", "--seed", "4", "--miss-rate", "1", "--set", "DAILY_DATE=2026-12-25"},
                        "store int BEST_SCORE 7\nlaunch\nuntil scene=Game timeout 10\npress Daily\nseconds 2\n"
                        "autoplay on\nuntil screen=Results timeout 60\nseconds 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_FALSE(r.Of("gate").empty());
  EXPECT_EQ(r.Of("gate").back()["result"], "fail");
  std::vector<std::string> written;
  for (const auto& s : r.Of("store"))
    if (s["op"] == "set") written.push_back(s["key"].get<std::string>());
  for (const char* key : {"dailyDay", "dailyBest", "dailyStreak"})
    EXPECT_NE(std::find(written.begin(), written.end(), key), written.end()) << key;
  // Launch-time writes aside (first-launch defaults), nothing of the difficulties after DAILY.
  bool afterDaily = false;
  for (const auto& l : r.trace) {
    if (l["kind"] == "report" && l["name"] == "Daily") afterDaily = true;
    if (!afterDaily || l["kind"] != "store" || l["op"] != "set") continue;
    const std::string key = l["key"];
    for (const char* parts : {"BEST_SCORE", "LAST_SCORE", "NormalScores", "TotalPlays", "statsRunsNormal"})
      EXPECT_NE(key, parts) << "a daily run writes " << key;
  }
  std::vector<std::string> reports;
  for (const auto& l : r.Of("report"))
    if (l["sink"] == "ga") reports.push_back(l["name"].get<std::string>());
  for (const char* name : {"Daily", "Gameplay Daily", "Daily Results", "Daily Game Over"})
    EXPECT_NE(std::find(reports.begin(), reports.end(), name), reports.end()) << name;
  for (const char* name : {"Results", "Play"})
    EXPECT_EQ(std::find(reports.begin(), reports.end(), name), reports.end()) << name << " is the difficulties' own";
  bool line = false;
  for (const auto& t : r.Of("text"))
    line = line || t["text"].get<std::string>().find("TODAY'S BEST: 0\n1 DAY STREAK") != std::string::npos;
  EXPECT_TRUE(line) << "the results show the daily line";
}

}  // namespace
