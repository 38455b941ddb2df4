/*
 * Runs the two sinks inside a test world to pin down how long their objects live, when the
 * analytics service exists, and which identity and time values are produced. Each sink class
 * answers through static calls such as created() and Instance(), whose results reach beyond a
 * single object. Build settings are shared through one accessor, so the tests that depend on them
 * fill them in before launching. Firebase's dependency check finishes through the delivery queue,
 * so its results are read once that is idle.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/build_settings.hpp"
#include "engine/engine.hpp"
#include "support/telemetry_world.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/analytics_identity.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/firebase_analytics.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "telemetry/google_analytics_service.hpp"

namespace {

using GA = game::GoogleAnalyticsController;
using FB = game::FCMController;
using testing_support::AnalyticsCollector;
using testing_support::LogCapture;
using testing_support::TelemetryWorld;

// The second object goes as a whole, not just its component. The lookups by name come after a
// frame, when the removal has taken effect.
TEST(GoogleAnalyticsSinkLifecycle, TheFirstObjectPersistsAndALaterOneRemovesItself) {
  TelemetryWorld world;
  auto& w = world.h->world();
  auto& first = w.CreateObject("GA1");
  first.AddComponent<GA>();
  EXPECT_TRUE(GA::created());
  auto& second = w.CreateObject("GA2");
  second.AddComponent<GA>();
  world.Frames(1);
  EXPECT_NE(w.Find("GA1"), nullptr);
  EXPECT_TRUE(w.Find("GA1")->persistent());
  EXPECT_EQ(w.Find("GA2"), nullptr);
}

// Unlike the Google Analytics sink, a later copy stays: Instance() moves to the newest component
// while persistence stays with the first object. The component that Instance() returns therefore
// need not be the persistent one.
TEST(FirebaseSinkLifecycle, EveryObjectBecomesInstanceButOnlyTheFirstPersists) {
  TelemetryWorld world;
  auto& w = world.h->world();
  auto& first = w.CreateObject("FB1");
  auto& a = first.AddComponent<FB>();
  EXPECT_EQ(FB::Instance(), &a);
  auto& second = w.CreateObject("FB2");
  auto& b = second.AddComponent<FB>();
  world.Frames(1);
  EXPECT_EQ(FB::Instance(), &b);
  EXPECT_TRUE(FB::created());
  EXPECT_TRUE(first.persistent());
  EXPECT_FALSE(second.persistent());
  EXPECT_NE(w.Find("FB2"), nullptr);  // neither persists nor is destroyed
}

TEST(SinkLifecycle, TheFirstSinksSurviveSceneLoadsAndLaterCopiesBehaveAsTheirClassSays) {
  TelemetryWorld world;
  auto& scenes = world.h->engine().scenes();
  scenes.Register("Loading", [](engine::World& w) {
    w.CreateObject("GoogleAnalytics").AddComponent<GA>();
    w.CreateObject("FCM").AddComponent<FB>();
  });
  scenes.Register("Game", [](engine::World& w) {
    w.CreateObject("GameGA").AddComponent<GA>();
    w.CreateObject("GameFCM").AddComponent<FB>();
  });
  scenes.RequestLoad("Loading");
  world.Frames(1);
  FB* loadingFcm = FB::Instance();
  ASSERT_NE(loadingFcm, nullptr);
  // Loads the same scene twice, so the second pass starts from a world that already held a Game
  // copy. The objects made by Loading must survive both passes, and the count of Google Analytics
  // sinks must stay at one.
  for (int load = 0; load < 2; ++load) {
    scenes.RequestLoad("Game");
    world.Frames(2);
    auto& w = world.h->world();
    EXPECT_NE(w.Find("GoogleAnalytics"), nullptr);
    EXPECT_NE(w.Find("FCM"), nullptr);
    EXPECT_EQ(w.Find("GameGA"), nullptr);
    ASSERT_NE(w.Find("GameFCM"), nullptr);
    EXPECT_EQ(FB::Instance(), w.Find("GameFCM")->GetComponent<FB>());
    EXPECT_EQ(w.CountObjectsWith<GA>(), 1);
  }
}

// Each case has its own block, so its world is destroyed before the next one is built. An empty
// secret or an http endpoint is enough on its own to leave the service pointer null.
TEST(GoogleAnalyticsSinkService, IsMissingWithoutCompleteSettingsAndMadeFromThemOtherwise) {
  {
    TelemetryWorld world;
    world.Launch();
    EXPECT_EQ(world.ga->GoogleAnalytics, nullptr);
  }
  {
    TelemetryWorld world;
    AnalyticsCollector collector;
    TelemetryWorld::UseCollector(collector);
    // Set after UseCollector, so this value is the one in force, and before Launch, which decides
    // whether the service is made.
    game::BuildSettings::Get().Set("GA_API_SECRET", "");
    world.Launch();
    EXPECT_EQ(world.ga->GoogleAnalytics, nullptr);
  }
  {
    TelemetryWorld world;
    game::BuildSettings::Get().Set("GA_MEASUREMENT_ID", "G-1");
    game::BuildSettings::Get().Set("GA_API_SECRET", "s");
    game::BuildSettings::Get().Set("GA_ENDPOINT", "http://collector.test/mp/collect");  // not https
    world.Launch();
    EXPECT_EQ(world.ga->GoogleAnalytics, nullptr);
  }
  {
    TelemetryWorld world;
    AnalyticsCollector collector;
    TelemetryWorld::UseCollector(collector);
    world.Launch();
    ASSERT_NE(world.ga->GoogleAnalytics, nullptr);
    EXPECT_EQ(world.ga->GoogleAnalytics, world.ga->gameObject().GetComponent<game::GoogleAnalyticsService>());
  }
}

TEST(GoogleAnalyticsDimensions, AreTheGuidTheTimeTheDeviceAndTheLaunches) {
  TelemetryWorld world;
  auto& s = world.Launch();
  s.TotalLaunches = 12;
  auto dims = GA::Dimensions();
  EXPECT_EQ(dims[0], "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(dims[2], "Tablet");
  EXPECT_EQ(dims[3], "12");
  s.FIRETV = true;
  s.UserGUID.clear();
  // Asks again, because the values are taken from the state at each call. The FIRETV flag replaces
  // the device text, and an empty player GUID gives "TEST_GUID".
  dims = GA::Dimensions();
  EXPECT_EQ(dims[0], "TEST_GUID");
  EXPECT_EQ(dims[2], "FireTV");
}

TEST(GoogleAnalyticsDimensions, TheTimestampIsMillisecondsSinceTheEpochInShortestRoundTripText) {
  const auto before =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const std::string text = GA::TimestampText();
  const auto after =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Plain digits, at most three decimals, no trailing zero, no exponent.
  EXPECT_TRUE(testing_support::IsTimestampText(text)) << text;
  const double value = std::stod(text);
  EXPECT_GE(value, static_cast<double>(before));
  // The clock readings drop the fraction of a millisecond. If `after` reads 1000, the real time
  // may be 1000.9 and a text of 1000.7 is still right, so the bound is after + 1, exclusive.
  EXPECT_LT(value, static_cast<double>(after + 1));
}

TEST(AnalyticsIdentity, UsesThePlayersGuidAndAProcessGuidBeforeThereIsOne) {
  TelemetryWorld world;
  const std::string early = game::AnalyticsIdentity::PlayerId();
  EXPECT_TRUE(game::AnalyticsIdentity::IsGuid(early));
  auto& s = world.Launch();
  EXPECT_EQ(game::AnalyticsIdentity::PlayerId(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(game::AnalyticsIdentity::AppInstanceId(), "0f8fad5bd9cb469fa16570867728950e");
  // This text does not have the form of a GUID, so PlayerId() falls back to the process GUID. It
  // must be the one handed out before the launch, not a newly made one.
  s.UserGUID = "TEST_GUID";
  EXPECT_EQ(game::AnalyticsIdentity::PlayerId(), early);
}

struct DependencyCase {
  const char* label;
  std::string appId, secret, endpoint;
  const char* error;  // null: available
  engine::LogLevel level = engine::LogLevel::Error;
};

// Rows with both the app id and the secret empty log at Info, with or without an endpoint; a
// single missing setting logs at Error. An endpoint that is present but not https gives
// UnavailableInvalid instead of UnavailableMissing.
TEST(FirebaseDependencyCheck, ReportsItsStatusOffTheFrameThreadAndSwitchesCollectionOnWhenAvailable) {
  AnalyticsCollector collector;
  const DependencyCase cases[] = {
      {"complete", "1:2:android:3", "s", collector.Url("/fb"), nullptr},
      {"no app id", "", "s", collector.Url("/fb"), "Could not resolve all Firebase dependencies: UnavailableMissing"},
      {"no secret", "1:2:android:3", "", collector.Url("/fb"),
       "Could not resolve all Firebase dependencies: UnavailableMissing"},
      {"no endpoint", "1:2:android:3", "s", "", "Could not resolve all Firebase dependencies: UnavailableMissing"},
      {"bad endpoint", "1:2:android:3", "s", "http://collector.test/fb",
       "Could not resolve all Firebase dependencies: UnavailableInvalid"},
      // A build made without analytics settings is not broken: the same line, for --verbose only.
      {"none set", "", "", collector.Url("/fb"), "Could not resolve all Firebase dependencies: UnavailableMissing",
       engine::LogLevel::Info},
      {"none set, no endpoint", "", "", "", "Could not resolve all Firebase dependencies: UnavailableMissing",
       engine::LogLevel::Info},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TelemetryWorld world;
    LogCapture log;
    auto& s = game::BuildSettings::Get();
    s.Set("FB_APP_ID", c.appId);
    s.Set("FB_API_SECRET", c.secret);
    s.Set("FB_ENDPOINT", c.endpoint);
    // The flag is static, so the "complete" row would leave it on for the rows after it. Switched
    // off first, it can be true below only if this row's check turned it on.
    game::FirebaseAnalytics::SetAnalyticsCollectionEnabled(false);
    world.Launch();
    world.Frames(1);  // Start runs the check
    // The check finishes off the frame thread, so reading the log or the flag before the queue is
    // idle could miss its outcome. The ten seconds are a limit, not a fixed delay.
    ASSERT_TRUE(game::AnalyticsDelivery::Shared().WaitIdle(std::chrono::seconds(10)));
    const auto errors = log.TextsStartingWith("Could not resolve");
    if (c.error) {
      EXPECT_EQ(errors, std::vector<std::string>{c.error});
      for (const auto& line : log.Lines())
        if (line.text == c.error) {
          EXPECT_EQ(line.level, c.level);
        }
      EXPECT_FALSE(game::FirebaseAnalytics::AnalyticsCollectionEnabled());  // left as it was
    } else {
      EXPECT_TRUE(errors.empty());
      EXPECT_TRUE(game::FirebaseAnalytics::AnalyticsCollectionEnabled());
    }
  }
}

}  // namespace
