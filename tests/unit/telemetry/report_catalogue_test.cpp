/*
 * Drives the report operations of the Google Analytics and Firebase sinks and compares what they
 * emit with fixed texts. A fixture launches a world with known counters and scores, and a trace
 * records report lines plus the attribution lines tied to some operations. One table of rows feeds
 * three tests: the report texts, the records queued for Google Analytics, and the attribution
 * slots. The others vary the state or the order of calls to show how difficulty, launch count and
 * a repeated language alter a report. The table's texts depend on the state that SetUp writes, so
 * the two must change together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/global_vars.hpp"
#include "support/telemetry_world.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace {

using game::Difficulties;
using GA = game::GoogleAnalyticsController;
using FB = game::FCMController;
using testing_support::LogCapture;
using testing_support::TelemetryWorld;
using testing_support::TraceLog;

// The four strings are compared with the keys of the same names in a trace line. Screens leave
// param and value empty. In the Google Analytics queues, name, param and value come back as
// Category, Action and Label.
struct Expected {
  std::string type, name, param, value;
};

// One catalogue operation, called on each sink the way the screens call it.
struct Row {
  const char* operation;
  std::function<void()> ga;
  std::function<void()> fb;
  Expected report;
  const char* slot;  // the attribution slot tracked once per occurrence, or null
};

class ReportCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Launch has to come first, as it returns the state object that the next lines fill in.
    auto& s = world.Launch();
    s.TotalPlays = 7;
    s.TotalLaunches = 3;
    // Decides which best score a game-over report quotes: Extreme reads EXTREME_BEST_SCORE, hence
    // "Best Score: 30" in the table.
    s.Difficulty = Difficulties::Extreme;
    s.versionNumber = 1110002;
    auto& store = world.h->engine().store();
    store.SetInt("LAST_SCORE", 12);
    // The three best scores differ, so a report that read the wrong key would show a wrong number.
    // BEST_SCORE is the one for Normal.
    store.SetInt("EASY_BEST_SCORE", 5);
    store.SetInt("BEST_SCORE", 20);
    store.SetInt("EXTREME_BEST_SCORE", 30);
  }

  // The report lines (ga first, fb second) and attribution lines that `call` produced.
  std::vector<nlohmann::ordered_json> Run(const std::function<void()>& call, const char* kind) {
    // Drops the lines of earlier calls, so the counts in the tests cover just this one.
    trace.Clear();
    call();
    // Filtering by kind keeps attribution lines, which some operations also produce, out of the
    // report counts.
    return trace.Of(kind);
  }

  TelemetryWorld world;
  TraceLog trace{true};
};

const std::string kState = "Returning Player";
const std::string kPlays = "Total plays: 7";

// The language click has a single row because a sink stays silent when the same language comes
// twice running: walking the table twice through one sink in the same test would fail on the
// French row. The sound toggle has two rows, one for each text.
std::vector<Row> CatalogueRows() {
  return {
      {"reportMainMenuScreen", GA::reportMainMenuScreen, FB::reportMainMenuScreen, {"screen", "Home", "", ""}, nullptr},
      {"reportSettingsScreen",
       GA::reportSettingsScreen,
       FB::reportSettingsScreen,
       {"screen", "Settings", "", ""},
       nullptr},
      {"reportColorsScreen", GA::reportColorsScreen, FB::reportColorsScreen, {"screen", "Colors", "", ""}, nullptr},
      {"reportHelpScreen", GA::reportHelpScreen, FB::reportHelpScreen, {"screen", "Help", "", ""}, nullptr},
      {"reportGameplayExtremeScreen",
       GA::reportGameplayExtremeScreen,
       FB::reportGameplayExtremeScreen,
       {"screen", "Gameplay Extreme", "", ""},
       nullptr},
      {"reportGameplayUnlockedScreen",
       GA::reportGameplayUnlockedScreen,
       FB::reportGameplayUnlockedScreen,
       {"screen", "Gameplay Unlocked Extreme", "", ""},
       nullptr},
      {"reportVersionScreen",
       GA::reportVersionScreen,
       FB::reportVersionScreen,
       {"screen", "Version Check", "", ""},
       nullptr},
      {"reportMaintenanceScreen",
       GA::reportMaintenanceScreen,
       FB::reportMaintenanceScreen,
       {"screen", "Maintenance", "", ""},
       nullptr},
      {"reportResultsScreen", GA::reportResultsScreen, FB::reportResultsScreen, {"screen", "Results", "", ""}, nullptr},
      {"reportMoreGamesScreen",
       GA::reportMoreGamesScreen,
       FB::reportMoreGamesScreen,
       {"screen", "More Games", "", ""},
       "ADJUSTMOREGAMESSCREEN"},
      {"reportTournamentScreen",
       GA::reportTournamentScreen,
       FB::reportTournamentScreen,
       {"screen", "Tournament", "", ""},
       nullptr},
      {"reportLaunchAppEvent",
       GA::reportLaunchAppEvent,
       FB::reportLaunchAppEvent,
       {"event", "Launch App (1110017)", kState, "Total launches: 3"},
       "ADJUSTLAUNCHAPP"},
      {"reportPlayButtonEvent",
       GA::reportPlayButtonEvent,
       FB::reportPlayButtonEvent,
       {"event", "Play", kState, kPlays},
       nullptr},
      {"reportReplayButtonEvent",
       GA::reportReplayButtonEvent,
       FB::reportReplayButtonEvent,
       {"event", "Replay", kState, kPlays},
       nullptr},
      {"reportHelpButtonEvent",
       GA::reportHelpButtonEvent,
       FB::reportHelpButtonEvent,
       {"event", "Help", kState, kPlays},
       nullptr},
      {"reportSettingsButtonEvent",
       GA::reportSettingsButtonEvent,
       FB::reportSettingsButtonEvent,
       {"event", "Settings", kState, kPlays},
       nullptr},
      {"reportColorsButtonEvent",
       GA::reportColorsButtonEvent,
       FB::reportColorsButtonEvent,
       {"event", "Colors", kState, kPlays},
       nullptr},
      {"reportMoreGamesButtonEvent",
       GA::reportMoreGamesButtonEvent,
       FB::reportMoreGamesButtonEvent,
       {"event", "More Games", kState, kPlays},
       nullptr},
      {"reportFacebookButtonEvent",
       GA::reportFacebookButtonEvent,
       FB::reportFacebookButtonEvent,
       {"event", "Facebook", kState, kPlays},
       nullptr},
      {"reportBannerButtonEvent",
       [] { GA::reportBannerButtonEvent(2, "https://example.test/app?id=2"); },
       [] { FB::reportBannerButtonEvent(2, "https://example.test/app?id=2"); },
       {"event", "More Games Banner 2 https://example.test/app?id=2", kState, kPlays},
       "ADJUSTMOREGAMESBANNER"},
      {"reportMainBannerEvent",
       [] { GA::reportMainBannerEvent("https://example.test/main"); },
       [] { FB::reportMainBannerEvent("https://example.test/main"); },
       {"event", "Main Banner Selected: https://example.test/main", kState, kPlays},
       "ADJUSTMAINBANNER"},
      {"reportResultsBannerEvent",
       [] { GA::reportResultsBannerEvent("https://example.test/r"); },
       [] { FB::reportResultsBannerEvent("https://example.test/r"); },
       {"event", "Results Banner Selected: https://example.test/r", kState, kPlays},
       "ADJUSTRESULTSBANNER"},
      {"reportGameOver",
       GA::reportGameOver,
       FB::reportGameOver,
       {"event", "Game Over Extreme", "Last Score: 12", "Best Score: 30"},
       nullptr},
      {"reportVersionButtonEvent",
       GA::reportVersionButtonEvent,
       FB::reportVersionButtonEvent,
       {"event", "Version Update", "1110017", "1110002 from Version Screen"},
       nullptr},
      {"reportLanguageClickEvent",
       [] { GA::reportLanguageClickEvent("FRENCH"); },
       [] { FB::reportLanguageClickEvent("FRENCH"); },
       {"event", "Language Selected: FRENCH", kState, kPlays},
       nullptr},
      {"reportColorClickEvent",
       [] { GA::reportColorClickEvent("Purple"); },
       [] { FB::reportColorClickEvent("Purple"); },
       {"event", "Color BG Selected: Purple", kState, kPlays},
       nullptr},
      {"reportSoundToggleEvent(true)",
       [] { GA::reportSoundToggleEvent(true); },
       [] { FB::reportSoundToggleEvent(true); },
       {"event", "Sound Toggle: True", kState, kPlays},
       nullptr},
      {"reportSoundToggleEvent(false)",
       [] { GA::reportSoundToggleEvent(false); },
       [] { FB::reportSoundToggleEvent(false); },
       {"event", "Sound Toggle: False", kState, kPlays},
       nullptr},
  };
}

TEST_F(ReportCatalogueTest, EveryOperationReportsItsExactTextsToBothSinks) {
  for (const Row& row : CatalogueRows()) {
    SCOPED_TRACE(row.operation);
    // Both sinks run inside one call, Google Analytics first, so their lines come back together in
    // that order.
    const auto reports = Run(
        [&] {
          row.ga();
          row.fb();
        },
        "report");
    // An ASSERT rather than an EXPECT, because the loop below indexes both entries. It ends the
    // test at the first row with another count, leaving later rows untried.
    ASSERT_EQ(reports.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(reports[i]["sink"], i == 0 ? "ga" : "fb");
      EXPECT_EQ(reports[i]["type"], row.report.type);
      EXPECT_EQ(reports[i]["name"], row.report.name);
      EXPECT_EQ(reports[i]["param"], row.report.param);
      EXPECT_EQ(reports[i]["value"], row.report.value);
    }
  }
}

// Calls the Google Analytics sink alone and reads its static queues directly instead of the trace.
// Each row must add one record to the queue of its kind and leave the other queue empty.
TEST_F(ReportCatalogueTest, TheGoogleAnalyticsSinkQueuesEventsAndScreensAsRecords) {
  for (const Row& row : CatalogueRows()) {
    SCOPED_TRACE(row.operation);
    // The queues are static and keep their records from row to row. Without clearing, the second
    // screen row would find the first one's record still at the front.
    GA::GoogleReports.clear();
    GA::GoogleScreens.clear();
    row.ga();
    const bool screen = row.report.type == "screen";
    auto& queue = screen ? GA::GoogleScreens : GA::GoogleReports;
    EXPECT_TRUE((screen ? GA::GoogleReports : GA::GoogleScreens).empty());
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front().Category, row.report.name);
    EXPECT_EQ(queue.front().Action, row.report.param);
    EXPECT_EQ(queue.front().Label, row.report.value);
    EXPECT_EQ(queue.front().Value, screen ? 0 : 1);
  }
}

// Runs the sinks apart so that an attribution line can be pinned to the one that made it. One
// occurrence is reported to both sinks, so tracking in both would count it twice.
TEST_F(ReportCatalogueTest, AttributionIsTrackedOncePerOccurrenceByTheGoogleAnalyticsSink) {
  for (const Row& row : CatalogueRows()) {
    SCOPED_TRACE(row.operation);
    const auto fromGa = Run(row.ga, "attribution");
    const auto fromFb = Run(row.fb, "attribution");
    EXPECT_TRUE(fromFb.empty());
    if (row.slot) {
      ASSERT_EQ(fromGa.size(), 1u);
      EXPECT_EQ(fromGa[0]["slot"], row.slot);
    } else {
      EXPECT_TRUE(fromGa.empty());
    }
  }
}

TEST_F(ReportCatalogueTest, TheLaunchAsksForTheAdvertisingIdBeforeTrackingTheLaunch) {
  LogCapture log;
  trace.Clear();
  GA::reportLaunchAppEvent();
  FB::reportLaunchAppEvent();
  // A desktop has no advertising id: the answer is the empty text.
  EXPECT_EQ(log.TextsStartingWith("Adjust googleadid"), std::vector<std::string>{"Adjust googleadid "});
  std::vector<std::string> kinds;
  // Turns each remaining line into its kind plus its sink or, where there is no sink, its slot,
  // such as "report:ga" or "attribution:ADJUSTLAUNCHAPP". Log lines are left out, so the list
  // shows just the order of reports and attribution.
  for (auto& l : trace.Lines())
    if (l["kind"] != "log") kinds.push_back(l["kind"].get<std::string>() + ":" + l.value("sink", l.value("slot", "")));
  EXPECT_EQ(kinds, (std::vector<std::string>{"report:ga", "attribution:ADJUSTLAUNCHAPP", "report:fb"}));
}

// The difficulty is a plain int so that the table can hold values outside the named ones, such as
// -1 and 99.
struct DifficultyCase {
  int difficulty;
  const char* name;
  const char* best;
};

// Values 0, 1 and 2 give Easy, Extreme and Normal, each with its own stored best score. The other
// values fall back to the name Normal but not to its score: 99 gives "Normal" with "Best Score:
// 0", not 20.
TEST_F(ReportCatalogueTest, DifficultyNamesAndBestScoresFollowTheCurrentDifficulty) {
  const DifficultyCase cases[] = {
      {0, "Easy", "Best Score: 5"},   {1, "Extreme", "Best Score: 30"}, {2, "Normal", "Best Score: 20"},
      {3, "Normal", "Best Score: 0"}, {-1, "Normal", "Best Score: 0"},  {99, "Normal", "Best Score: 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulty);
    // Changes the live state without a new launch, so the reports must read the difficulty at the
    // time of the call.
    world.state->Difficulty = static_cast<Difficulties>(c.difficulty);
    const auto screen = Run(GA::reportGameplayUnlockedScreen, "report");
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0]["name"], std::string("Gameplay Unlocked ") + c.name);
    const auto over = Run(FB::reportGameOver, "report");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0]["name"], std::string("Game Over ") + c.name);
    EXPECT_EQ(over[0]["param"], "Last Score: 12");
    EXPECT_EQ(over[0]["value"], c.best);
  }
}

// The boundary lies between 1 and 2 launches: zero and one both read as a new player, two already
// as a returning one.
TEST_F(ReportCatalogueTest, PlayerStateTextSaysWhetherThisIsTheFirstLaunch) {
  const std::pair<int, const char*> cases[] = {
      {0, "New Player"}, {1, "New Player"}, {2, "Returning Player"}, {40, "Returning Player"}};
  for (const auto& [launches, text] : cases) {
    SCOPED_TRACE(launches);
    world.state->TotalLaunches = launches;
    const auto reports = Run(GA::reportPlayButtonEvent, "report");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["param"], text);
  }
}

// A sink reports a language only if it differs from the last one that sink was given. After
// ENGLISH to both and SPANISH to Google Analytics alone, the next ENGLISH is a change for Google
// Analytics but a repeat for Firebase, so only "ga" reports. The steps build on each other, so
// their order matters.
TEST_F(ReportCatalogueTest, ARepeatedLanguageIsReportedOncePerSinkAndEachSinkRemembersItsOwn) {
  // The language handlers: English to both, Spanish to Google Analytics only, English again.
  struct Step {
    const char* language;
    bool toFirebase;
    std::vector<std::string> expected;  // sinks that report
  };
  const Step steps[] = {
      {"ENGLISH", true, {"ga", "fb"}}, {"ENGLISH", true, {}},
      {"SPANISH", false, {"ga"}},      {"ENGLISH", true, {"ga"}},  // the Firebase sink still remembers English
      {"GERMAN", true, {"ga", "fb"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.language);
    const auto reports = Run(
        [&] {
          GA::reportLanguageClickEvent(step.language);
          if (step.toFirebase) FB::reportLanguageClickEvent(step.language);
        },
        "report");
    std::vector<std::string> sinks;
    for (auto& r : reports) {
      sinks.push_back(r["sink"]);
      EXPECT_EQ(r["name"], std::string("Language Selected: ") + step.language);
    }
    EXPECT_EQ(sinks, step.expected);
  }
  EXPECT_EQ(GA::prevLanguage, "GERMAN");
  EXPECT_EQ(FB::prevLanguage, "GERMAN");
}

TEST_F(ReportCatalogueTest, ASpanishClickLeavesTheFirebaseSinksMemoryUnchanged) {
  GA::reportLanguageClickEvent("FRENCH");
  FB::reportLanguageClickEvent("FRENCH");
  GA::reportLanguageClickEvent("SPANISH");
  EXPECT_EQ(GA::prevLanguage, "SPANISH");
  EXPECT_EQ(FB::prevLanguage, "FRENCH");
}

// A plain TEST, because the fixture's SetUp would launch and so create the state. Without it the
// counters read 0, the difficulty reads as Easy, and 0 launches give "New Player". The 1110017 is
// the same as in the launched case, so it does not depend on the state object.
TEST(ReportCatalogueWithoutState, ReportsReadTheStateDefaultsBeforeTheStateExists) {
  TelemetryWorld world;  // no Launch(): no state object yet
  TraceLog trace{true};
  GA::reportLaunchAppEvent();
  FB::reportGameOver();
  const auto reports = trace.Of("report");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["name"], "Launch App (1110017)");
  EXPECT_EQ(reports[0]["param"], "New Player");
  EXPECT_EQ(reports[0]["value"], "Total launches: 0");
  EXPECT_EQ(reports[1]["name"], "Game Over Easy");
  EXPECT_EQ(reports[1]["param"], "Last Score: 0");
  EXPECT_EQ(reports[1]["value"], "Best Score: 0");
}

}  // namespace
