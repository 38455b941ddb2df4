/*
 * Builds web stream hits and queues them on the delivery worker. The constructor turns the stream
 * settings into one immutable target that every hit then shares; if that fails the target stays
 * null and both send methods do nothing. Consent is not asked here: the controller's OnFrame
 * settles it before calling.
 */
#include "telemetry/google_analytics_service.hpp"

#include <chrono>

#include "telemetry/analytics_delivery.hpp"
#include "telemetry/analytics_identity.hpp"
#include "telemetry/service_endpoint.hpp"

namespace game {
namespace {
std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

GoogleAnalyticsService::GoogleAnalyticsService()
    : GoogleAnalyticsService(TelemetrySettings::GoogleAnalytics(), &AnalyticsDelivery::Shared()) {}

// The worker is held as a plain pointer and is not owned, so it must outlive this service.
GoogleAnalyticsService::GoogleAnalyticsService(const TelemetrySettings::Stream& stream, AnalyticsDelivery* delivery)
    : target_(MakeTarget(stream)), delivery_(delivery) {}

std::shared_ptr<const DeliveryTarget> GoogleAnalyticsService::MakeTarget(const TelemetrySettings::Stream& stream) {
  if (!stream.Complete()) return nullptr;
  auto url =
      ServiceEndpoint::WithQuery(stream.endpoint, {{"measurement_id", stream.id}, {"api_secret", stream.secret}});
  // Complete settings can still fail here, when no address can be made from the endpoint; callers
  // see the same null as for incomplete settings.
  if (!url) return nullptr;
  auto target = std::make_shared<DeliveryTarget>();
  target->lane = DeliveryLane::GoogleAnalytics;
  target->url = std::move(*url);
  return target;
}

void GoogleAnalyticsService::SendEvent(std::string category, std::string action, std::string label, int value,
                                       std::array<std::string, 4> dimensions) {
  if (!target_ || !delivery_) return;
  OutgoingHit hit;
  hit.target = target_;
  hit.kind = OutgoingHit::Kind::Event;
  hit.name = std::move(category);
  hit.param = std::move(action);
  hit.value = std::move(label);
  // Only events carry a number; RequestBody writes it as event_value.
  hit.number = value;
  hit.withDimensions = true;
  hit.dimensions = std::move(dimensions);
  // Web stream hits are identified by the player id, whereas the Firebase client uses the app
  // instance id.
  hit.clientId = AnalyticsIdentity::PlayerId();
  hit.timeMicros = NowMicros();
  delivery_->Enqueue(std::move(hit));
}

void GoogleAnalyticsService::SendScreenView(std::string screenName, std::array<std::string, 4> dimensions) {
  if (!target_ || !delivery_) return;
  OutgoingHit hit;
  hit.target = target_;
  hit.kind = OutgoingHit::Kind::Screen;
  // param, value and number keep their defaults, as RequestBody does not read them for a screen.
  hit.name = std::move(screenName);
  hit.withDimensions = true;
  hit.dimensions = std::move(dimensions);
  hit.clientId = AnalyticsIdentity::PlayerId();
  hit.timeMicros = NowMicros();
  delivery_->Enqueue(std::move(hit));
}

}  // namespace game
