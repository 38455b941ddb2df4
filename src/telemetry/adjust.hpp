#pragma once
#include <functional>
#include <memory>
#include <string>

#include "telemetry/outgoing_hit.hpp"
#include "telemetry/telemetry_settings.hpp"

namespace game {

class AnalyticsDelivery;

// One attribution event: the event token of a slot, no parameters, no revenue.
struct AdjustEvent {
  explicit AdjustEvent(std::string token) : eventToken(std::move(token)) {}
  std::string eventToken;
};

// Our client for the attribution service's server-to-server event interface: each tracked
// event becomes one form POST (s2s=1, app_token, event_token, web_uuid, created_at_unix) sent
// by the delivery worker. Without an endpoint and app token, or for an empty event token,
// nothing is sent.
class Adjust {
 public:
  static void Configure();
  static void Configure(const TelemetrySettings::Attribution& settings, AnalyticsDelivery* delivery);
  static void Reset();
  static bool IsConfigured();

  static void trackEvent(const AdjustEvent& event);
  // A desktop has no advertising id: the answer, given at once, is the empty text.
  static void getGoogleAdId(const std::function<void(const std::string&)>& onAnswer);
};

}  // namespace game
