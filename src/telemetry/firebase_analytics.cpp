/*
 * Turns each analytics report into an OutgoingHit and passes it to the delivery worker by way of
 * AnalyticsConsent. One process-wide ClientState holds the target address, the worker and the
 * dependency status; Configure fills it, and the first call that needs it runs Configure when
 * nobody has yet. A hit is dropped silently unless there is a target, a worker and the collection
 * switch is on. The dependency check does no work of its own: it reports the status Configure
 * stored, from the worker.
 */
#include "telemetry/firebase_analytics.hpp"

#include <atomic>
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
  FirebaseAnalytics::DependencyStatus status = FirebaseAnalytics::DependencyStatus::UnavailableMissing;
};

// Frame thread only; the collection switch is also written by the check's continuation.
ClientState& State() {
  static ClientState state;
  return state;
}
std::atomic<bool>& CollectionEnabled() {
  static std::atomic<bool> enabled{true};
  return enabled;
}

std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ClientState& Configured() {
  ClientState& s = State();
  if (!s.configured) FirebaseAnalytics::Configure();
  return s;
}

void Send(OutgoingHit::Kind kind, std::string name, std::string param, std::string value) {
  ClientState& s = Configured();
  // Relaxed order is enough because the switch publishes no other data; a hit racing with a change
  // may see either value.
  if (!s.target || !s.delivery || !CollectionEnabled().load(std::memory_order_relaxed)) return;
  OutgoingHit hit;
  // The hit shares ownership of the target, so one still waiting keeps its address after Reset or
  // a new Configure replaces s.target.
  hit.target = s.target;
  hit.kind = kind;
  hit.name = std::move(name);
  hit.param = std::move(param);
  hit.value = std::move(value);
  hit.clientId = AnalyticsIdentity::AppInstanceId();
  hit.timeMicros = NowMicros();
  AnalyticsConsent::Deliver(*s.delivery, std::move(hit));
}

}  // namespace

const char* FirebaseAnalytics::StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum. With no default label, the compiler can warn when a
  // new enumerator has no case.
  return "UnavailableOther";
}

void FirebaseAnalytics::Configure() { Configure(TelemetrySettings::Firebase(), &AnalyticsDelivery::Shared()); }

void FirebaseAnalytics::Configure(const TelemetrySettings::Stream& stream, AnalyticsDelivery* delivery) {
  ClientState& s = State();
  // Set before the early returns, so incomplete settings are examined once and not again at every
  // event.
  s.configured = true;
  s.delivery = delivery;
  // Cleared first so that both failure paths leave no old address behind: target is set exactly
  // when status is Available.
  s.target = nullptr;
  if (stream.id.empty() || stream.secret.empty() || stream.endpoint.empty()) {
    s.status = DependencyStatus::UnavailableMissing;
    return;
  }
  auto url =
      ServiceEndpoint::WithQuery(stream.endpoint, {{"firebase_app_id", stream.id}, {"api_secret", stream.secret}});
  if (!url) {
    s.status = DependencyStatus::UnavailableInvalid;
    return;
  }
  auto target = std::make_shared<DeliveryTarget>();
  target->lane = DeliveryLane::Firebase;
  target->url = std::move(*url);
  s.target = std::move(target);
  s.status = DependencyStatus::Available;
}

void FirebaseAnalytics::Reset() {
  State() = ClientState{};
  // The switch lives outside ClientState, so replacing the state does not restore it.
  CollectionEnabled() = true;
}

void FirebaseAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  ClientState& s = Configured();
  // Copied on the calling thread, so the worker never reads ClientState and a later Configure does
  // not alter this answer.
  const DependencyStatus status = s.status;
  // Without a configured worker the shared one still runs the continuation, although Send would
  // drop hits in that state.
  AnalyticsDelivery* worker = s.delivery ? s.delivery : &AnalyticsDelivery::Shared();
  worker->Post([status, continuation = std::move(continuation)] {
    if (continuation) continuation(status);
  });
}

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { CollectionEnabled() = enabled; }

bool FirebaseAnalytics::AnalyticsCollectionEnabled() { return CollectionEnabled(); }

void FirebaseAnalytics::LogEvent(std::string name, std::string parameterName, std::string parameterValue) {
  Send(OutgoingHit::Kind::Event, std::move(name), std::move(parameterName), std::move(parameterValue));
}

void FirebaseAnalytics::LogEvent(std::string name) { Send(OutgoingHit::Kind::Screen, std::move(name), {}, {}); }

// Asking can itself configure the client from the build settings.
bool FirebaseAnalytics::IsConfigured() { return Configured().target != nullptr; }

}  // namespace game
