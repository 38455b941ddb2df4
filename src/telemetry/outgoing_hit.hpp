#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The three services the delivery worker talks to; each has its own queue and retry state, so
// a stalled collector of one never holds back the others.
enum class DeliveryLane : std::uint8_t { GoogleAnalytics = 0, Firebase = 1, Attribution = 2 };
inline constexpr std::size_t kDeliveryLaneCount = 3;

inline const char* DeliveryLaneName(DeliveryLane lane) {
  switch (lane) {
    case DeliveryLane::GoogleAnalytics: return "ga";
    case DeliveryLane::Firebase: return "fb";
    case DeliveryLane::Attribution: return "adjust";
  }
  return "?";
}

// One configured service address. Made once when the service is set up and shared by every
// hit bound for it. The address carries secrets: it is never logged or traced.
struct DeliveryTarget {
  DeliveryLane lane = DeliveryLane::GoogleAnalytics;
  std::string url;
  std::string appToken;  // attribution only: sent in the form body, not in the address
};

// What the frame thread hands to the delivery worker: the report's texts as they are, moved in.
// The worker turns them into the protocol's request bodies.
struct OutgoingHit {
  // Screen: a screen view on the web stream, an event without a parameter on the app stream.
  enum class Kind : std::uint8_t { Event, Screen, Attribution };

  std::shared_ptr<const DeliveryTarget> target;
  Kind kind = Kind::Event;
  std::string name;   // category / event name text; attribution: the event token
  std::string param;  // action / parameter name text
  std::string value;  // label / parameter value text
  int number = 0;     // the Google Analytics event value
  bool withDimensions = false;
  std::array<std::string, 4> dimensions;  // Google Analytics custom dimensions 1-4
  std::string clientId;                   // client_id, app_instance_id or the attribution device id
  std::int64_t timeMicros = 0;            // when the hit was handed over, since the epoch
};

}  // namespace game
