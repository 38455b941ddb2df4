#pragma once
#include <cstddef>
#include <deque>

#include "telemetry/outgoing_hit.hpp"

namespace game {

class AnalyticsDelivery;

// Whether usage reports may leave the machine. A build with analytics or attribution settings
// asks the player once (build setting ANALYTICS_CONSENT "ask"); until the answer every report is
// still made and traced, but nothing is handed to a service: the Google Analytics sink keeps its
// queue, and the hits of the Firebase stream and the attribution service wait here. A yes sends
// what waited, in order; a no drops it and nothing is sent after. "granted" and "denied" decide
// for the player and are never asked; the stored answer wins over "ask".
class AnalyticsConsent {
 public:
  enum class State { Unanswered, Granted, Denied };
  // Hits held here before the answer; beyond this the oldest goes.
  static constexpr std::size_t kMaxWaiting = 2048;

  // Reads the build setting and the stored answer (the first report or sink does it).
  static void Load();
  static State Current();
  // Something could leave the machine: a service of the build has its settings.
  static bool Needed();
  // The first launch's question is due: needed, "ask", and no answer stored.
  static bool ShouldAsk();
  // The player may change the answer in the settings (the build leaves it to them).
  static bool PlayerDecides();
  // Reports may be handed to their services now.
  static bool MaySend() { return Current() == State::Granted; }
  static bool Refused() { return Current() == State::Denied; }

  // The player's answer: stored at once; a yes sends what waited, a no drops it.
  static void Answer(bool granted);

  // A hit for the Firebase stream or the attribution service: handed to `delivery` once the
  // player has said yes, kept until the answer, dropped after a no.
  static void Deliver(AnalyticsDelivery& delivery, OutgoingHit hit);
  static std::size_t Waiting();

  // A fresh launch (tests).
  static void Reset();
};

}  // namespace game
