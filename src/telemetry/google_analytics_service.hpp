#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/scene/component.hpp"
#include "telemetry/outgoing_hit.hpp"
#include "telemetry/telemetry_settings.hpp"

namespace game {

class AnalyticsDelivery;

// The Google Analytics service component that sends the sink's hits: event hits (category,
// action, label, value) and screen views, each with the four custom dimensions, to the web
// stream's collect endpoint through the delivery worker. Set up from the build settings when
// it is created; without complete settings it is not configured and the sink treats it as
// missing.
class GoogleAnalyticsService : public engine::Component {
 public:
  GoogleAnalyticsService();
  // Tests point a service at their own collector and worker.
  GoogleAnalyticsService(const TelemetrySettings::Stream& stream, AnalyticsDelivery* delivery);

  bool IsConfigured() const { return target_ != nullptr; }

  void SendEvent(std::string category, std::string action, std::string label, int value,
                 std::array<std::string, 4> dimensions);
  void SendScreenView(std::string screenName, std::array<std::string, 4> dimensions);

  // The collect address of a web stream; null when the settings are incomplete.
  static std::shared_ptr<const DeliveryTarget> MakeTarget(const TelemetrySettings::Stream& stream);

 private:
  std::shared_ptr<const DeliveryTarget> target_;
  AnalyticsDelivery* delivery_;
};

}  // namespace game
