// Usage reports and the player's answer: the telemetry objects on the real engine, delivering to
// a loopback collector, with the answer asked for, stored, or decided by the build.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/build_settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/engine.hpp"
#include "support/analytics_collector.hpp"
#include "support/telemetry_world.hpp"
#include "telemetry/analytics_consent.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace {

using namespace std::chrono_literals;
using Consent = game::AnalyticsConsent;
using GA = game::GoogleAnalyticsController;
using FB = game::FCMController;
using testing_support::AnalyticsCollector;
using testing_support::TelemetryWorld;
using testing_support::TraceLog;

// Keeps the order the collector gives, so comparing the result checks sequence as well as content.
// The events are const, so a lookup cannot add a missing key: each one must already carry `params`
// and a text `category`.
std::vector<std::string> Categories(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> out;
  for (auto& e : events) out.push_back(e["params"]["category"].get<std::string>());
  return out;
}

// One name per "sent" trace line. These lines cover one sink only: a Play report made to both
// sinks leaves one line here but two requests at the collector.
std::vector<std::string> SentNames(const TraceLog& trace) {
  std::vector<std::string> out;
  for (auto& l : trace.Of("sent")) out.push_back(l["name"].get<std::string>());
  return out;
}

class AnalyticsConsentTest : public ::testing::Test {
 protected:
  // A launch with every service set up and the consent setting `setting`; `stored` as an
  // earlier launch left it.
  void Launch(const std::string& setting, std::optional<int> stored = std::nullopt) {
    // The collector, the consent setting and any stored answer are all in place before
    // `world.Launch()`, so start-up already finds them.
    TelemetryWorld::UseCollector(collector);
    game::BuildSettings::Get().Set("ANALYTICS_CONSENT", setting);
    if (stored) world.h->engine().store().SetInt(game::keys::kAnalyticsConsent, *stored);
    world.Launch();
    world.state->TotalLaunches = 1;
    world.Frames(2);
  }
  // The launch's reports: an event and a screen to each sink, and an attribution track.
  void Report() {
    // Two events and a screen for each sink, six "report" lines per call; the counts of 6 and 12
    // in the tests rest on this.
    GA::reportLaunchAppEvent();
    GA::reportMainMenuScreen();
    FB::reportLaunchAppEvent();
    FB::reportMainMenuScreen();
    GA::reportPlayButtonEvent();
    FB::reportPlayButtonEvent();
  }
  // Gives deliveries up to ten seconds to finish. Call it before reading the collector: a count of
  // zero proves nothing while a request may still be on its way. The result is asserted, so a
  // timeout fails the test.
  bool Idle() { return game::AnalyticsDelivery::Shared().WaitIdle(10s); }

  // Declared first and so destroyed last: the collector is still there while the world that
  // delivers to it is torn down.
  AnalyticsCollector collector;
  TelemetryWorld world;
  TraceLog trace{true};
};

// Follows the call order in `Report()`. Each sink has its own list because the tests check order
// within a sink, not between the two.
const std::vector<std::string> kGaOrder = {"Launch App (1110017)", "Home", "Play"};
const std::vector<std::string> kFbOrder = {"Launch App (1110017)", "Home", "Play"};

TEST_F(AnalyticsConsentTest, UntilTheAnswerReportsAreMadeAndTracedButNothingLeaves) {
  Launch("ask");
  EXPECT_TRUE(Consent::ShouldAsk());
  Report();
  world.Frames(10);
  EXPECT_EQ(trace.Of("report").size(), 6u) << "every report is made and traced";
  EXPECT_EQ(trace.Of("attribution").size(), 1u);
  EXPECT_TRUE(trace.Of("sent").empty());
  ASSERT_TRUE(Idle());
  EXPECT_EQ(collector.Count(), 0u);
  // The Google hits wait in the controller's own two lists, events and screens, so the count of
  // waiting items below leaves them out: 3 here and 4 there make the six reports and the one
  // track.
  EXPECT_EQ(GA::GoogleReports.size() + GA::GoogleScreens.size(), 3u);
  EXPECT_EQ(Consent::Waiting(), 4u) << "three Firebase hits and the attribution track wait";
}

TEST_F(AnalyticsConsentTest, AYesSendsWhatWaitedInOrderAndEverythingAfter) {
  Launch("ask");
  Report();
  world.Frames(5);
  Consent::Answer(true);
  EXPECT_FALSE(Consent::ShouldAsk());
  // Frames run between the answer and the next reports, so what waited can go out before Settings
  // is added behind it.
  world.Frames(5);
  GA::reportSettingsButtonEvent();
  FB::reportSettingsButtonEvent();
  world.Frames(3);
  std::vector<std::string> ga = kGaOrder, fb = kFbOrder;
  ga.push_back("Settings");
  fb.push_back("Settings");
  EXPECT_EQ(SentNames(trace), (std::vector<std::string>{"Launch App (1110017)", "Home", "Play", "Settings"}));
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Categories(collector.Events("/mp/collect")), ga);
  EXPECT_EQ(Categories(collector.Events("/fb/mp/collect")), fb);
  ASSERT_EQ(collector.RequestsTo("/event").size(), 1u);
  EXPECT_EQ(collector.RequestsTo("/event")[0].form.at("event_token"), "aaa111");
  EXPECT_EQ(world.h->engine().store().GetInt(game::keys::kAnalyticsConsent, -1), 1);
}

TEST_F(AnalyticsConsentTest, ANoDropsWhatWaitedAndNothingIsEverSent) {
  Launch("ask");
  Report();
  world.Frames(5);
  Consent::Answer(false);
  // A second round after the refusal: its reports are traced, bringing 6 to 12, but must not start
  // a new queue, which the zero from `Waiting()` confirms.
  Report();
  world.Frames(10);
  EXPECT_EQ(trace.Of("report").size(), 12u) << "reports are still made and traced";
  EXPECT_TRUE(trace.Of("sent").empty());
  ASSERT_TRUE(Idle());
  EXPECT_EQ(collector.Count(), 0u);
  EXPECT_TRUE(GA::GoogleReports.empty());
  EXPECT_EQ(Consent::Waiting(), 0u);
  // The fallback of -1 tells a stored no (0) from an answer that was never written.
  EXPECT_EQ(world.h->engine().store().GetInt(game::keys::kAnalyticsConsent, -1), 0);
}

// What decides, and whether the question comes: the build setting, then a stored answer.
TEST(AnalyticsConsentDecision, TheBuildSettingAndTheStoredAnswer) {
  struct Case {
    const char* label;
    const char* setting;
    std::optional<int> stored;
    bool asks;
    bool sends;
  };
  // A stored answer counts under "ask"; the last row shows "denied" winning over a stored 1.
  // Asking and sending never go together.
  const Case cases[] = {
      {"ask, nothing stored", "ask", std::nullopt, true, false},
      {"ask, stored yes", "ask", 1, false, true},
      {"ask, stored no", "ask", 0, false, false},
      {"granted by the build", "granted", std::nullopt, false, true},
      {"denied by the build", "denied", std::nullopt, false, false},
      {"denied by the build over a stored yes", "denied", 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Built anew for each row, so requests and trace lines counted below belong to that row alone.
    AnalyticsCollector collector;
    TelemetryWorld world;
    TraceLog trace{true};
    TelemetryWorld::UseCollector(collector);
    game::BuildSettings::Get().Set("ANALYTICS_CONSENT", c.setting);
    if (c.stored) world.h->engine().store().SetInt(game::keys::kAnalyticsConsent, *c.stored);
    world.Launch();
    world.Frames(1);
    EXPECT_EQ(Consent::ShouldAsk(), c.asks);
    // Depends on the setting alone: with "ask" and a stored yes the question no longer comes, yet
    // the player still decides.
    EXPECT_EQ(Consent::PlayerDecides(), std::string(c.setting) == "ask");
    GA::reportPlayButtonEvent();
    FB::reportPlayButtonEvent();
    world.Frames(3);
    ASSERT_TRUE(game::AnalyticsDelivery::Shared().WaitIdle(10s));
    // Play goes to both sinks: one traced line, two requests.
    EXPECT_EQ(trace.Of("sent").size(), c.sends ? 1u : 0u);
    EXPECT_EQ(collector.Count(), c.sends ? 2u : 0u);
  }
}

TEST(AnalyticsConsentDecision, ABuildWithoutAnalyticsSettingsNeverAsks) {
  // No collector is set up for this world, so consent is not needed and no question follows.
  TelemetryWorld world;
  world.Launch();
  world.Frames(1);
  EXPECT_FALSE(Consent::Needed());
  EXPECT_FALSE(Consent::ShouldAsk());
  EXPECT_FALSE(Consent::PlayerDecides());
}

TEST(AnalyticsConsentDecision, TheSettingTakesOnlyItsThreeValues) {
  TelemetryWorld world;
  auto& s = game::BuildSettings::Get();
  for (const char* good : {"ask", "granted", "denied"}) EXPECT_TRUE(s.Set("ANALYTICS_CONSENT", good)) << good;
  for (const char* bad : {"", "yes", "Granted", "1"}) EXPECT_FALSE(s.Set("ANALYTICS_CONSENT", bad)) << bad;
  // The last accepted value was "denied"; the four refused ones, including the wrongly capitalised
  // "Granted", must leave it unchanged.
  EXPECT_EQ(s.ANALYTICS_CONSENT, "denied");
}

}  // namespace
