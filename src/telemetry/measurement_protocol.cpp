/*
 * Writes the request bodies for delivery: JSON for batches of analytics hits and a form for a
 * single attribution hit. RequestBody derives a collector-friendly event name from each report
 * name and keeps the report's own text in parameters, which SplitValue breaks into pieces of
 * limited length. The lane of the first hit decides between the app stream and web stream forms.
 * Nothing here keeps state, so the result depends only on the arguments.
 */
#include "telemetry/measurement_protocol.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "telemetry/service_endpoint.hpp"

namespace game {
namespace {

// Event names the collector reserves for its own events, and reserved prefixes.
constexpr std::array<std::string_view, 28> kReservedNames = {"ad_activeview",
                                                             "ad_click",
                                                             "ad_exposure",
                                                             "ad_impression",
                                                             "ad_query",
                                                             "ad_reward",
                                                             "adunit_exposure",
                                                             "app_background",
                                                             "app_clear_data",
                                                             "app_exception",
                                                             "app_remove",
                                                             "app_store_refund",
                                                             "app_update",
                                                             "app_upgrade",
                                                             "error",
                                                             "first_open",
                                                             "first_visit",
                                                             "in_app_purchase",
                                                             "notification_dismiss",
                                                             "notification_foreground",
                                                             "notification_open",
                                                             "notification_receive",
                                                             "notification_send",
                                                             "os_update",
                                                             "screen_view",
                                                             "session_start",
                                                             "session_start_with_rollout",
                                                             "user_engagement"};
constexpr std::array<std::string_view, 3> kReservedPrefixes = {"firebase_", "ga_", "google_"};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Cuts first and strips underscores second, because the cut can fall just after a word and leave
// one at the end. Names passed in start with a letter, so the loop does not empty them.
std::string CutName(std::string name) {
  if (name.size() > MeasurementProtocol::kMaxEventNameLength) name.resize(MeasurementProtocol::kMaxEventNameLength);
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// The first piece keeps the plain key and later ones are numbered from 2: category, category_2,
// category_3. An empty text still gives one empty piece, so the key is present with an empty
// value.
void AddText(nlohmann::ordered_json& params, const char* key, std::string_view text) {
  const std::vector<std::string> pieces = MeasurementProtocol::SplitValue(text);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i == 0)
      params[key] = pieces[0];
    else
      params[std::string(key) + "_" + std::to_string(i + 1)] = pieces[i];
  }
}

}  // namespace

// Keeps the leading words of a report name and stops at the first character that is neither a
// letter nor a space, so reports differing only in a trailing number share one event name. "Level
// Start 12" becomes "level_start".
std::string MeasurementProtocol::EventName(std::string_view reportName) {
  std::string name;
  bool pendingSpace = false;
  for (char c : reportName) {
    if (c == ' ') {
      // The underscore is written only once another letter follows. Leading and trailing spaces
      // therefore leave nothing, and a run of spaces gives a single underscore.
      pendingSpace = !name.empty();
      continue;
    }
    if (!IsAsciiLetter(c)) break;
    if (pendingSpace) name.push_back('_');
    pendingSpace = false;
    name.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  // A name such as "2048" stops at its first character and ends up here.
  if (name.empty()) return "report";
  bool reserved = std::find(kReservedNames.begin(), kReservedNames.end(), name) != kReservedNames.end();
  for (auto prefix : kReservedPrefixes) reserved = reserved || name.starts_with(prefix);
  // "Session Start" becomes "session_start", which is reserved, and so "game_session_start";
  // "Google Play" is caught by its prefix and becomes "game_google_play". The cut comes afterwards
  // so that the added prefix counts towards the length.
  if (reserved) name = "game_" + name;
  return CutName(std::move(name));
}

std::string MeasurementProtocol::ScreenEventName(std::string_view screenName) {
  // EventName has already cut its result, but the prefix lengthens it again, hence the second cut.
  // "Main Menu" becomes "screen_main_menu".
  return CutName("screen_" + EventName(screenName));
}

// Splits by characters, not bytes, so a piece never ends inside a valid UTF-8 character; a
// two-byte letter counts as one. Text left after kMaxPiecesPerText pieces is dropped.
std::vector<std::string> MeasurementProtocol::SplitValue(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (pieces.size() < kMaxPiecesPerText) {
    // Count whole characters: continuation bytes (10xxxxxx) belong to the character before.
    std::size_t end = start, chars = 0;
    while (end < text.size() && chars < kMaxValueLength) {
      ++end;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      ++chars;
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end;
    // Tested after adding a piece, so empty text yields one empty piece, and text of exactly
    // kMaxValueLength characters yields one piece with no empty one behind it.
    if (start >= text.size()) break;
  }
  return pieces;
}

std::string MeasurementProtocol::RequestBody(std::span<const OutgoingHit> hits, std::int64_t sessionId) {
  nlohmann::ordered_json body;
  if (hits.empty()) return "{}";
  // The stream and the client id are taken from the first hit only, so a batch must hold hits of
  // one lane and one client. A first hit without a target is written in the web form.
  const bool appStream = hits.front().target && hits.front().target->lane == DeliveryLane::Firebase;
  body[appStream ? "app_instance_id" : "client_id"] = hits.front().clientId;
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  // Hits beyond the limit are left out without any sign to the caller, who must pass them in a
  // further call.
  for (const OutgoingHit& hit : hits.first(std::min(hits.size(), kMaxEventsPerRequest))) {
    nlohmann::ordered_json event;
    const bool gaScreen = hit.kind == OutgoingHit::Kind::Screen && !appStream;
    // Only web stream screens get the "screen_" prefix; on the app stream a screen is named like
    // an event and differs by having no action or label.
    event["name"] = gaScreen ? ScreenEventName(hit.name) : EventName(hit.name);
    event["timestamp_micros"] = hit.timeMicros;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The event name loses digits, case and anything after the first other character, so the
    // report name is also sent here as it was.
    AddText(params, "category", hit.name);
    if (hit.kind == OutgoingHit::Kind::Event) {
      AddText(params, "action", hit.param);
      AddText(params, "label", hit.value);
      if (!appStream) params["event_value"] = hit.number;
    }
    if (hit.withDimensions) {
      params["cd1_guid"] = hit.dimensions[0];
      params["cd2_timestamp"] = hit.dimensions[1];
      params["cd3_device"] = hit.dimensions[2];
      params["cd4_total_launches"] = hit.dimensions[3];
    }
    params["session_id"] = sessionId;
    params["engagement_time_msec"] = 1;
    event["params"] = std::move(params);
    events.push_back(std::move(event));
  }
  body["events"] = std::move(events);
  // Invalid UTF-8 in a report is replaced by the replacement character; the default handler would
  // throw and lose the whole batch.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each variable text is percent-encoded, so an "&" or "=" inside it cannot start a new field. A
// hit without a target gives an empty app_token.
std::string MeasurementProtocol::AttributionBody(const OutgoingHit& hit) {
  std::string form = "s2s=1&app_token=";
  form += ServiceEndpoint::PercentEncode(hit.target ? hit.target->appToken : std::string());
  form += "&event_token=";
  form += ServiceEndpoint::PercentEncode(hit.name);
  form += "&web_uuid=";
  form += ServiceEndpoint::PercentEncode(hit.clientId);
  form += "&created_at_unix=";
  // Whole seconds, with the fraction dropped: 1700000000999999 microseconds gives 1700000000.
  form += std::to_string(hit.timeMicros / 1000000);
  return form;
}

}  // namespace game
