#pragma once
#include <functional>
#include <memory>
#include <string>

#include "telemetry/outgoing_hit.hpp"
#include "telemetry/telemetry_settings.hpp"

namespace game {

class AnalyticsDelivery;

// Our client for the Firebase Analytics service, class-wide like the service's own: a
// dependency check, the collection switch and events with at most one text parameter. Events
// go to the app stream's collect endpoint (firebase_app_id) through the delivery worker.
class FirebaseAnalytics {
 public:
  enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
  };
  static const char* StatusName(DependencyStatus status);

  // Reads the app stream's build settings (the first Firebase sink does this when created; the
  // first event does it when no sink has).
  static void Configure();
  // Tests point the client at their own collector and worker.
  static void Configure(const TelemetrySettings::Stream& stream, AnalyticsDelivery* delivery);
  // Forgets the configuration and switches collection back on (a fresh launch).
  static void Reset();

  // The check completes on the delivery worker, which then runs `continuation` there:
  // Available when the app stream is fully configured, UnavailableMissing when an id or
  // secret is missing, UnavailableInvalid when the endpoint is not acceptable.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

  // On by default, as with the service's own client.
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool AnalyticsCollectionEnabled();

  static void LogEvent(std::string name, std::string parameterName, std::string parameterValue);
  static void LogEvent(std::string name);

  static bool IsConfigured();
};

}  // namespace game
