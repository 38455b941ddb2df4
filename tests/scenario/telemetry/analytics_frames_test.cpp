// The telemetry objects on the real engine, frame by frame, delivering to a loopback collector.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/build_settings.hpp"
#include "support/analytics_collector.hpp"
#include "support/telemetry_world.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace {

using namespace std::chrono_literals;
using GA = game::GoogleAnalyticsController;
using FB = game::FCMController;
using testing_support::AnalyticsCollector;
using testing_support::LogCapture;
using testing_support::TelemetryWorld;
using testing_support::TraceLog;

// The id the launched world is expected to report. The app stream expects the same digits without
// the hyphens.
constexpr const char* kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Puts each event's name and category into one string, such as "play|Play", so that a single
// vector comparison checks content, count and order together. Both fields must be present as
// strings.
std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> out;
  for (auto& e : events) out.push_back(e["name"].get<std::string>() + "|" + e["params"]["category"].get<std::string>());
  return out;
}

// Frame and type of each `sent` line, as "frame type name".
std::vector<std::string> SentLines(const TraceLog& trace) {
  std::vector<std::string> out;
  for (auto& l : trace.Of("sent"))
    out.push_back(std::to_string(l["frame"].get<int>()) + " " + l["type"].get<std::string>() + " " +
                  l["name"].get<std::string>());
  return out;
}

// Members are destroyed in reverse order, so the collector, declared first, outlives the world
// that sends to it.
class AnalyticsFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The collector's settings must be in place before Launch(), so that the launched objects
    // start with them.
    TelemetryWorld::UseCollector(collector);
    world.Launch();
    // Set after the launch so that the launch cannot change them. The tests read them back as
    // "Total plays: 5", a launch count of "2" and "Returning Player".
    world.state->TotalLaunches = 2;
    world.state->TotalPlays = 5;
    world.Frames(2);
  }
  // Waits up to ten seconds for the shared delivery to run dry, false if it does not. Google
  // Analytics reports sit in their own queues until a frame hands them over, so tests of that sink
  // run frames before calling this.
  bool Delivered() { return game::AnalyticsDelivery::Shared().WaitIdle(10s); }

  AnalyticsCollector collector;
  TelemetryWorld world;
  TraceLog trace{true};
};

TEST_F(AnalyticsFramesTest, ThreeEventsOfOneFrameLeaveOverThreeFramesAndAScreenLeavesWithTheFirst) {
  // Expected frames are counted from here, so the test does not depend on how many frames the
  // launch took.
  const int f = world.frame();
  GA::reportPlayButtonEvent();
  GA::reportReplayButtonEvent();
  GA::reportSettingsButtonEvent();
  // Reported last, yet it leaves in frame f + 1 beside Play: screens wait in a queue of their own,
  // and a frame takes one entry from each queue.
  GA::reportMainMenuScreen();
  // Three frames empty the queues; the two further ones would reveal a hit sent twice.
  world.Frames(5);
  const auto at = [&](int n, const char* rest) { return std::to_string(f + n) + " " + rest; };
  EXPECT_EQ(SentLines(trace), (std::vector<std::string>{at(1, "event Play"), at(1, "screen Home"),
                                                        at(2, "event Replay"), at(3, "event Settings")}));
  ASSERT_TRUE(Delivered());
  // Within one frame the event goes ahead of the screen, so screen_home arrives second although it
  // was reported fourth.
  EXPECT_EQ(Names(collector.Events("/mp/collect")),
            (std::vector<std::string>{"play|Play", "screen_home|Home", "replay|Replay", "settings|Settings"}));
}

TEST_F(AnalyticsFramesTest, DebugSwitchOnHoldsEverythingWhichThenLeavesInOrder) {
  // While this is "on" the frames leave both queues alone, so reports pile up instead of being
  // dropped.
  world.state->GADEBUG = "on";
  GA::reportPlayButtonEvent();
  GA::reportSettingsScreen();
  GA::reportGameOver();
  GA::reportResultsScreen();
  GA::reportFacebookButtonEvent();
  // Far more frames than three events and two screens need, so empty output means held and not
  // merely late.
  world.Frames(10);
  EXPECT_TRUE(trace.Of("sent").empty());
  EXPECT_EQ(GA::GoogleReports.size(), 3u);
  EXPECT_EQ(GA::GoogleScreens.size(), 2u);
  // Waiting for idle first rules out a request that is still on its way when the collector is
  // checked.
  ASSERT_TRUE(Delivered());
  EXPECT_TRUE(collector.RequestsTo("/mp/collect").empty());

  world.state->GADEBUG = "off";
  // The longer queue has three entries, so three frames are enough: event and screen, event and
  // screen, then the last event. That happens to be the order of the reports too.
  world.Frames(4);
  EXPECT_EQ(trace.Of("sent").size(), 5u);
  ASSERT_TRUE(Delivered());
  EXPECT_EQ(Names(collector.Events("/mp/collect")),
            (std::vector<std::string>{"play|Play", "screen_settings|Settings", "game_over_easy|Game Over Easy",
                                      "screen_results|Results", "facebook|Facebook"}));
}

TEST_F(AnalyticsFramesTest, TheSentLineAndTheLogLinesCarryTheFourDimensions) {
  // The capture starts before the reports so that it sees the lines written when the hits leave.
  LogCapture log;
  GA::reportColorClickEvent("Blue");
  GA::reportVersionScreen();
  world.Frames(1);
  const auto sent = trace.Of("sent");
  // Stops the test here if a line is missing, since the checks below index both.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["sink"], "ga");
  EXPECT_EQ(sent[0]["type"], "event");
  EXPECT_EQ(sent[0]["name"], "Color BG Selected: Blue");
  EXPECT_EQ(sent[0]["param"], "Returning Player");
  EXPECT_EQ(sent[0]["value"], "Total plays: 5");
  ASSERT_EQ(sent[0]["dims"].size(), 4u);
  EXPECT_EQ(sent[0]["dims"][0], kGuid);
  EXPECT_TRUE(testing_support::IsTimestampText(sent[0]["dims"][1].get<std::string>()));
  EXPECT_EQ(sent[0]["dims"][2], "Tablet");
  EXPECT_EQ(sent[0]["dims"][3], "2");
  EXPECT_EQ(sent[1]["type"], "screen");
  EXPECT_EQ(sent[1]["name"], "Version Check");
  // A screen has no action, and its trace line carries an empty string in that place.
  EXPECT_EQ(sent[1]["param"], "");

  // The time of sending cannot be known beforehand, so it is taken from the trace. The log line
  // must then repeat exactly the same text.
  const auto ts = sent[0]["dims"][1].get<std::string>();
  EXPECT_EQ(log.TextsStartingWith("GoogleAnalytics Event"),
            std::vector<std::string>{"GoogleAnalytics Event Color BG Selected: Blue ,Action: Returning Player ,Label: "
                                     "Total plays: 5 ,  GUID: " +
                                     std::string(kGuid) + " Timestamp: " + ts + " Device: Tablet Total Launches: 2"});
  // The screen has a timestamp of its own, which may differ from the event's, so it is read
  // separately.
  const auto screenTs = sent[1]["dims"][1].get<std::string>();
  EXPECT_TRUE(testing_support::IsTimestampText(screenTs));
  EXPECT_EQ(log.TextsStartingWith("GoogleAnalytics Screen"),
            std::vector<std::string>{"GoogleAnalytics Screen Version Check GUID: " + std::string(kGuid) +
                                     " Timestamp: " + screenTs + " Device: Tablet Total Launches: 2"});
}

TEST_F(AnalyticsFramesTest, TheWebStreamGetsMeasurementProtocolRequests) {
  // Changes the device dimension from the "Tablet" seen in the previous test to "FireTV".
  world.state->FIRETV = true;
  GA::reportGameOver();
  world.Frames(1);
  ASSERT_TRUE(Delivered());
  const auto requests = collector.RequestsTo("/mp/collect");
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.contentType, "application/json");
  EXPECT_EQ(r.Query("measurement_id"), "G-TEST123");
  // The secret holds characters with a meaning in a query string. Sent unescaped, its + would come
  // back as a space, so equality here shows that the sender encodes it.
  EXPECT_EQ(r.Query("api_secret"), "ga-secret/+=");
  EXPECT_EQ(r.json["client_id"], kGuid);
  ASSERT_EQ(r.json["events"].size(), 1u);
  const auto& e = r.json["events"][0];
  EXPECT_EQ(e["name"], "game_over_easy");
  EXPECT_TRUE(e["timestamp_micros"].is_number_integer());
  const auto& p = e["params"];
  EXPECT_EQ(p["category"], "Game Over Easy");
  EXPECT_EQ(p["action"], "Last Score: 0");
  EXPECT_EQ(p["label"], "Best Score: 0");
  EXPECT_EQ(p["event_value"], 1);
  EXPECT_EQ(p["cd1_guid"], kGuid);
  EXPECT_EQ(p["cd3_device"], "FireTV");
  EXPECT_EQ(p["cd4_total_launches"], "2");
  // Compared with the running delivery's own id, as the value is not known in advance.
  EXPECT_EQ(p["session_id"], game::AnalyticsDelivery::Shared().sessionId());
  EXPECT_EQ(p["engagement_time_msec"], 1);
}

// No frame runs in this test: these reports go to the delivery at once, unlike the Google
// Analytics ones that wait for a frame.
TEST_F(AnalyticsFramesTest, TheFirebaseSinkSendsEachReportToTheAppStream) {
  FB::reportPlayButtonEvent();
  FB::reportMainMenuScreen();
  FB::reportVersionButtonEvent();
  ASSERT_TRUE(Delivered());
  // How many requests carry the three events is left open, because the delivery may batch them.
  // The ids are checked on each request, and the events across all of them.
  const auto requests = collector.RequestsTo("/fb/mp/collect");
  ASSERT_FALSE(requests.empty());
  for (const auto& r : requests) {
    EXPECT_EQ(r.Query("firebase_app_id"), "1:1234567890:android:abc123");
    EXPECT_EQ(r.Query("api_secret"), "fb-secret");
    EXPECT_EQ(r.json["app_instance_id"], "0f8fad5bd9cb469fa16570867728950e");
  }
  const auto events = collector.Events("/fb/mp/collect");
  // The main menu screen is called "home" on this stream, while the web stream calls it
  // "screen_home".
  EXPECT_EQ(Names(events), (std::vector<std::string>{"play|Play", "home|Home", "version_update|Version Update"}));
  EXPECT_EQ(events[0]["params"]["action"], "Returning Player");
  EXPECT_EQ(events[0]["params"]["label"], "Total plays: 5");
  // A screen leaves the action key out altogether instead of sending it empty.
  EXPECT_FALSE(events[1]["params"].contains("action"));
  EXPECT_EQ(events[2]["params"]["action"], "1110017");
  EXPECT_EQ(events[2]["params"]["label"], "1110002 from Version Screen");
}

// Both sinks report the same occurrence, but one attribution request is expected for it. If each
// sink sent the token, the list would hold every token twice.
TEST_F(AnalyticsFramesTest, EachTrackedOccurrenceSendsItsSlotsTokenOnce) {
  struct Occurrence {
    std::function<void()> report;  // to both sinks, Google Analytics first
    // Null for an occurrence that is not tracked.
    const char* token;
  };
  const Occurrence occurrences[] = {
      {[] {
         GA::reportLaunchAppEvent();
         FB::reportLaunchAppEvent();
       },
       "aaa111"},
      {[] {
         GA::reportMainBannerEvent("https://x.test/m");
         FB::reportMainBannerEvent("https://x.test/m");
       },
       "bbb222"},
      {[] {
         GA::reportBannerButtonEvent(1, "https://x.test/b");
         FB::reportBannerButtonEvent(1, "https://x.test/b");
       },
       "ccc333"},
      {[] {
         GA::reportMoreGamesScreen();
         FB::reportMoreGamesScreen();
       },
       "ddd444"},
      {[] {
         GA::reportResultsBannerEvent("https://x.test/r");
         FB::reportResultsBannerEvent("https://x.test/r");
       },
       "eee555"},
      {[] {
         // The counterexample: a button without a token. A request made for it would lengthen the
         // token list and fail the comparison.
         GA::reportPlayButtonEvent();
         FB::reportPlayButtonEvent();
       },
       nullptr},
  };
  std::vector<std::string> expected;
  for (const auto& o : occurrences) {
    o.report();
    if (o.token) expected.push_back(o.token);
  }
  // No frame has run, so the attribution requests come from the report calls themselves and not
  // from the queues.
  ASSERT_TRUE(Delivered());
  std::vector<std::string> tokens;
  for (const auto& r : collector.RequestsTo("/event")) {
    // at() throws on a missing field, which fails the test instead of comparing an empty string.
    EXPECT_EQ(r.form.at("s2s"), "1");
    EXPECT_EQ(r.form.at("app_token"), "apptoken1234");
    EXPECT_EQ(r.form.at("web_uuid"), kGuid);
    tokens.push_back(r.form.at("event_token"));
  }
  EXPECT_EQ(tokens, expected);
  // Five of the six occurrences have a token, so five attribution lines are traced.
  EXPECT_EQ(trace.Of("attribution").size(), expected.size());
}

TEST_F(AnalyticsFramesTest, AServerErrorGetsTheBatchAgainAndARefusalDoesNot) {
  LogCapture log;
  // Scripts one answer. The first request gets 500 and the repeat falls back to the collector's
  // 204, which ends the retrying.
  collector.AnswerWith({500});
  GA::reportHelpButtonEvent();
  world.Frames(1);
  ASSERT_TRUE(Delivered());
  auto requests = collector.RequestsTo("/mp/collect");
  ASSERT_EQ(requests.size(), 2u);
  // The repeat is the same batch byte for byte, its timestamps included.
  EXPECT_EQ(requests[0].body, requests[1].body);

  // A 400 counts as a final answer: the colors event arrives once and is given up.
  collector.AnswerWith({400});
  GA::reportColorsButtonEvent();
  world.Frames(1);
  ASSERT_TRUE(Delivered());
  // A further event shows that the delivery carries on after the refusal.
  GA::reportFacebookButtonEvent();
  world.Frames(1);
  ASSERT_TRUE(Delivered());
  // The collector records a request whatever it answers, so help appears twice, once for the 500
  // and once for the repeat.
  EXPECT_EQ(Names(collector.Events("/mp/collect")),
            (std::vector<std::string>{"help|Help", "help|Help", "colors|Colors", "facebook|Facebook"}));
  // One line for the 400; the 500 that was retried does not count as a refusal.
  EXPECT_EQ(log.TextsStartingWith("Analytics delivery (ga): the service refused").size(), 1u);
}

TEST_F(AnalyticsFramesTest, ACollectorThatNeverAnswersDoesNotHoldUpTheFrames) {
  collector.Stall();
  GA::reportPlayButtonEvent();
  world.Frames(1);
  // Goes on only when the first request is really being held, so that everything after it has to
  // wait behind an unanswered one.
  ASSERT_TRUE(collector.WaitForHeld(1));
  // One report every frame while the collector holds the first request: every frame runs and
  // hands its hit over at once.
  const int f = world.frame();
  for (int i = 0; i < 300; ++i) {
    FB::reportPlayButtonEvent();
    GA::reportReplayButtonEvent();
    world.Frames(1);
  }
  EXPECT_EQ(world.frame(), f + 300);
  // One hit before the loop and 300 in it. The Firebase reports leave no "sent" line, so they do
  // not add to the count.
  EXPECT_EQ(trace.Of("sent").size(), 301u);
  EXPECT_EQ(collector.RequestsTo("/mp/collect").size(), 1u);  // still the first, unanswered
  // The frames have emptied this queue, so the backlog waits in the delivery.
  EXPECT_TRUE(GA::GoogleReports.empty());
  collector.Release();
  ASSERT_TRUE(Delivered());
  // Events are counted, not requests, since the waiting hits may arrive in batches. Nothing was
  // lost during the stall: 1 + 300 here and 300 on the app stream.
  EXPECT_EQ(collector.Events("/mp/collect").size(), 301u);
  EXPECT_EQ(collector.Events("/fb/mp/collect").size(), 300u);
}

TEST_F(AnalyticsFramesTest, NoSecretOrTokenIsEverLoggedOrTraced) {
  LogCapture log;
  // Three failing answers, so that what is logged about retries and refusals is searched as well
  // as the normal lines.
  collector.AnswerWith({500, 400, 503});
  GA::reportLaunchAppEvent();
  FB::reportLaunchAppEvent();
  GA::reportMoreGamesScreen();
  world.Frames(3);
  ASSERT_TRUE(Delivered());
  std::string everything;
  for (auto& l : log.Lines()) everything += l.text + "\n";
  for (auto& l : trace.Lines()) everything += l.dump() + "\n";
  // Without this, an empty capture would pass the search below without having shown anything.
  ASSERT_FALSE(everything.empty());
  // Holds the configured ids and secrets, the tokens of the two tracked reports made above, the
  // name of the secret's query field and the collector's address.
  for (const char* secret : {"ga-secret", "fb-secret", "apptoken1234", "G-TEST123", "android:abc123", "aaa111",
                             "ddd444", "api_secret", "127.0.0.1"})
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

// Does without the fixture, whose SetUp would fill in the settings this test needs to be absent.
TEST(AnalyticsMissingServices, NothingLeavesWithoutSettingsAndTheGoogleAnalyticsQueuesKeepGrowing) {
  AnalyticsCollector collector;
  TelemetryWorld world;
  TraceLog trace{true};
  LogCapture log;
  // Only the endpoints: no ids, secrets or tokens, as a build made without them.
  auto& s = game::BuildSettings::Get();
  // With the endpoints pointing at the collector, a request sent in spite of the missing ids would
  // be counted there.
  s.Set("GA_ENDPOINT", collector.Url("/mp/collect"));
  s.Set("FB_ENDPOINT", collector.Url("/fb/mp/collect"));
  s.Set("ADJUST_ENDPOINT", collector.Url("/event"));
  world.Launch();
  world.Frames(2);
  GA::reportLaunchAppEvent();
  FB::reportLaunchAppEvent();
  GA::reportMoreGamesScreen();
  FB::reportMoreGamesScreen();
  // One frame would empty both queues if sending were possible, so the entries still there after
  // five are being held.
  world.Frames(5);
  ASSERT_TRUE(game::AnalyticsDelivery::Shared().WaitIdle(10s));
  EXPECT_EQ(collector.Count(), 0u);
  EXPECT_TRUE(trace.Of("sent").empty());
  EXPECT_EQ(GA::GoogleReports.size(), 1u);
  EXPECT_EQ(GA::GoogleScreens.size(), 1u);
  // Two occurrences, each reported to two sinks.
  EXPECT_EQ(trace.Of("report").size(), 4u);       // the reports themselves still run
  EXPECT_EQ(trace.Of("attribution").size(), 2u);  // and the tracks, which send nothing
  EXPECT_EQ(log.TextsStartingWith("Could not resolve all Firebase dependencies: "),
            std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableMissing"});
  // Nothing was even handed to the delivery, so the empty collector is not the result of failed
  // sending.
  EXPECT_EQ(game::AnalyticsDelivery::Shared().stats().enqueued, 0u);
}

}  // namespace
