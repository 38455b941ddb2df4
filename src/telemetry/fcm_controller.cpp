#include "telemetry/fcm_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/firebase_analytics.hpp"
#include "telemetry/report_trace.hpp"
#include "telemetry/telemetry_settings.hpp"

namespace game {

void FCMController::Awake() {
  _instance = this;
  // The first one lives on across scene loads; a later one stays where it is.
  if (!created_) {
    engine::Engine::Current().world().DontDestroyOnLoad(gameObject());
    created_ = true;
    persistent_ = true;
    FirebaseAnalytics::Configure();
  }
}

void FCMController::Start() {
  // Completes on the delivery worker; the continuation touches no game state.
  // A build made without analytics settings (no app id, no secret) is not broken: it says so
  // in an information line, the same text, for --verbose.
  const TelemetrySettings::Stream stream = TelemetrySettings::Firebase();
  const bool notSetUp = stream.id.empty() && stream.secret.empty();
  FirebaseAnalytics::CheckAndFixDependenciesAsync([notSetUp](FirebaseAnalytics::DependencyStatus status) {
    if (status == FirebaseAnalytics::DependencyStatus::Available) {
      FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    } else {
      const std::string line =
          std::string("Could not resolve all Firebase dependencies: ") + FirebaseAnalytics::StatusName(status);
      const bool missing = status == FirebaseAnalytics::DependencyStatus::UnavailableMissing;
      engine::Log::Write(missing && notSetUp ? engine::LogLevel::Info : engine::LogLevel::Error, line);
    }
  });
}

void FCMController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
  if (persistent_) {
    persistent_ = false;
    AnalyticsDelivery::Shared().Shutdown();
  }
}

void FCMController::reportEvent(std::string one, std::string two, std::string three) {
  TraceReport("fb", "event", one, two, three);
  FirebaseAnalytics::LogEvent(std::move(one), std::move(two), std::move(three));
}

void FCMController::reportScreen(std::string one) {
  TraceReport("fb", "screen", one, "", "");
  FirebaseAnalytics::LogEvent(std::move(one));
}

void FCMController::ResetStatics() {
  _instance = nullptr;
  created_ = false;
  prevLanguage.clear();
  FirebaseAnalytics::Reset();
}

}  // namespace game
