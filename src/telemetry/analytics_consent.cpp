/*
 * Routes each hit by a single consent state: on to its delivery, into a queue, or nowhere. The
 * first query or Deliver loads that state from the build setting and the stored answer. Answer
 * then settles it and empties the queue one way or the other.
 */
#include "telemetry/analytics_consent.hpp"

#include <utility>

#include "core/build_settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "telemetry/telemetry_settings.hpp"

namespace game {
namespace {

struct HeldHit {
  // Not owned: it must stay alive until the answer, when the held hit is handed to it.
  AnalyticsDelivery* delivery;
  OutgoingHit hit;
};

struct ConsentState {
  bool loaded = false;
  bool needed = false;
  bool playerDecides = false;
  AnalyticsConsent::State state = AnalyticsConsent::State::Granted;
  std::deque<HeldHit> waiting;
};

// Frame thread only.
ConsentState& S() {
  static ConsentState s;
  return s;
}

ConsentState& Loaded() {
  if (!S().loaded) AnalyticsConsent::Load();
  return S();
}

}  // namespace

void AnalyticsConsent::Load() {
  ConsentState& s = S();
  s.loaded = true;
  s.needed = TelemetrySettings::GoogleAnalytics().Complete() || TelemetrySettings::Firebase().Complete() ||
             TelemetrySettings::Adjust().Complete();
  const std::string& setting = BuildSettings::Get().ANALYTICS_CONSENT;
  s.playerDecides = false;
  if (!s.needed || setting == "granted") {
    // Nothing to ask about, or the build decided.
    s.state = State::Granted;
  } else if (setting == "denied") {
    s.state = State::Denied;
  } else {
    // Any setting text other than the two above leaves the choice to the player. Without an engine
    // there is no store to read, and the state stays Unanswered.
    s.playerDecides = true;
    s.state = State::Unanswered;
    if (engine::Engine::Exists()) {
      const auto& store = engine::Engine::Current().store();
      if (store.HasKey(keys::kAnalyticsConsent))
        s.state = store.GetInt(keys::kAnalyticsConsent, 0) != 0 ? State::Granted : State::Denied;
    }
  }
}

AnalyticsConsent::State AnalyticsConsent::Current() { return Loaded().state; }
bool AnalyticsConsent::Needed() { return Loaded().needed; }
bool AnalyticsConsent::PlayerDecides() { return Loaded().playerDecides; }
// The left side loads the state first, so S() on the right is already filled in.
bool AnalyticsConsent::ShouldAsk() { return Loaded().playerDecides && S().state == State::Unanswered; }

void AnalyticsConsent::Answer(bool granted) {
  ConsentState& s = Loaded();
  // Where the build decided or no service has its settings, an answer changes nothing and is not
  // stored.
  if (!s.playerDecides) return;
  s.state = granted ? State::Granted : State::Denied;
  if (engine::Engine::Exists()) {
    auto& store = engine::Engine::Current().store();
    store.SetInt(keys::kAnalyticsConsent, granted ? 1 : 0);
    // The answer is the player's word on their privacy: it reaches the disk now, not with the
    // next run.
    store.Save();
  }
  std::deque<HeldHit> waiting;
  // Emptied in both cases: a yes hands the hits on in the order they came, a no lets them go with
  // the local queue.
  waiting.swap(s.waiting);
  if (granted) {
    for (auto& w : waiting) w.delivery->Enqueue(std::move(w.hit));
  } else {
    // Nothing that was made before the no leaves either.
    GoogleAnalyticsController::GoogleReports.clear();
    GoogleAnalyticsController::GoogleScreens.clear();
  }
}

void AnalyticsConsent::Deliver(AnalyticsDelivery& delivery, OutgoingHit hit) {
  ConsentState& s = Loaded();
  switch (s.state) {
    case State::Granted: delivery.Enqueue(std::move(hit)); return;
    case State::Denied: return;
    case State::Unanswered:
      // Making room before adding keeps the queue at 2048 at most: hit 2049 pushes out the first.
      if (s.waiting.size() >= kMaxWaiting) s.waiting.pop_front();
      s.waiting.push_back({&delivery, std::move(hit)});
      return;
  }
}

// Reads the state directly, so asking for the count does not trigger a load.
std::size_t AnalyticsConsent::Waiting() { return S().waiting.size(); }

void AnalyticsConsent::Reset() { S() = ConsentState{}; }

}  // namespace game
