/*
 * Turns each tracked event into an outgoing hit and passes it to AnalyticsConsent, which sends,
 * holds or drops it. Target and delivery sit in one shared state, filled from the build's settings
 * on first use unless Configure was called with others before.
 */
#include "telemetry/adjust.hpp"

#include <chrono>

#include "telemetry/analytics_consent.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/analytics_identity.hpp"
#include "telemetry/service_endpoint.hpp"

namespace game {
namespace {

struct ClientState {
  bool configured = false;
  std::shared_ptr<const DeliveryTarget> target;
  AnalyticsDelivery* delivery = nullptr;
};

ClientState& State() {
  static ClientState state;
  return state;
}

ClientState& Configured() {
  ClientState& s = State();
  if (!s.configured) Adjust::Configure();
  return s;
}

}  // namespace

void Adjust::Configure() { Configure(TelemetrySettings::Adjust(), &AnalyticsDelivery::Shared()); }

void Adjust::Configure(const TelemetrySettings::Attribution& settings, AnalyticsDelivery* delivery) {
  ClientState& s = State();
  // Set before the completeness test, so incomplete settings are not read again on each event. A
  // null target is what marks the service as off.
  s.configured = true;
  s.delivery = delivery;
  s.target = nullptr;
  if (!settings.Complete()) return;
  // Hits share ownership of the target, so one still waiting keeps its address and token after a
  // Reset or a new Configure.
  auto target = std::make_shared<DeliveryTarget>();
  target->lane = DeliveryLane::Attribution;
  target->url = settings.endpoint;
  target->appToken = settings.appToken;
  s.target = std::move(target);
}

// Clears the configured flag as well, so the next use configures from the build's settings again.
void Adjust::Reset() { State() = ClientState{}; }

bool Adjust::IsConfigured() { return Configured().target != nullptr; }

void Adjust::trackEvent(const AdjustEvent& event) {
  ClientState& s = Configured();
  if (!s.target || !s.delivery || event.eventToken.empty()) return;
  OutgoingHit hit;
  hit.target = s.target;
  hit.kind = OutgoingHit::Kind::Attribution;
  hit.name = event.eventToken;
  hit.clientId = AnalyticsIdentity::PlayerId();
  // Taken when the event happens, so a hit held back for the player's answer keeps its original
  // time.
  hit.timeMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  AnalyticsConsent::Deliver(*s.delivery, std::move(hit));
}

void Adjust::getGoogleAdId(const std::function<void(const std::string&)>& onAnswer) {
  if (onAnswer) onAnswer(std::string());
}

}  // namespace game
