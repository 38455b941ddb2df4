#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/outgoing_hit.hpp"

namespace game {

// How the reports travel: JSON events for the analytics collect endpoint (web stream for the
// Google Analytics sink, app stream for the Firebase sink) and form fields for the attribution
// service's server-to-server event endpoint. Pure text work, done on the delivery worker.
class MeasurementProtocol {
 public:
  static constexpr std::size_t kMaxEventsPerRequest = 25;
  static constexpr std::size_t kMaxEventNameLength = 40;
  static constexpr std::size_t kMaxValueLength = 100;  // characters of one parameter value
  static constexpr std::size_t kMaxPiecesPerText = 5;  // a text travels in at most 5 parameters

  // The event name for a report name: the name's leading run of letters and spaces (it ends
  // at the first digit, colon, parenthesis or other sign), lower-cased, spaces as underscores,
  // at most 40 characters; "report" when nothing is left; "game_" in front of a name the
  // collector keeps for itself.
  static std::string EventName(std::string_view reportName);
  // Screen views of the Google Analytics sink: "screen_" followed by the event name.
  static std::string ScreenEventName(std::string_view screenName);

  // A text cut into pieces of at most kMaxValueLength characters (whole UTF-8 characters), at
  // most kMaxPiecesPerText of them; anything beyond is left off. An empty text is one piece.
  static std::vector<std::string> SplitValue(std::string_view text);

  // One collect request for hits of one target and one client (at most kMaxEventsPerRequest).
  static std::string RequestBody(std::span<const OutgoingHit> hits, std::int64_t sessionId);
  // The form body of one attribution event.
  static std::string AttributionBody(const OutgoingHit& hit);
};

}  // namespace game
