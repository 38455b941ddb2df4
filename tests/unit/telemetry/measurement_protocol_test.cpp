/*
 * Checks how hits are turned into request text and which service addresses are accepted, without
 * using the network. Texts become event names and are cut into pieces of limited length, and hits
 * become either a JSON body for several events or a form for a single one. Bodies are parsed or
 * decoded before they are compared, so key order and spacing do not matter. The last tests cover
 * the address rules and the query that is appended to an accepted address.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/analytics_collector.hpp"
#include "telemetry/measurement_protocol.hpp"
#include "telemetry/service_endpoint.hpp"

namespace {

using game::MeasurementProtocol;
using game::OutgoingHit;
using game::ServiceEndpoint;

// As the cases show, the name is the leading run of ASCII letters and spaces, in lower case, with
// each gap turned into one underscore. A digit, bracket, colon or other character ends it: "More
// Games Banner 2 ..." stops before the 2 and drops the space left at the end. If nothing remains
// the name is "report", and reserved names get "game_" in front. The two long cases show the cut
// at 40: one keeps seven d's to fill it exactly, while the other would end in an underscore and so
// has 39.
TEST(MeasurementProtocolEventName, FollowsTheOneRuleForEveryCatalogueName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Home", "home"},
      {"Gameplay Unlocked Extreme", "gameplay_unlocked_extreme"},
      {"Version Check", "version_check"},
      {"Launch App (1110017)", "launch_app"},
      {"More Games Banner 2 https://example.test/app", "more_games_banner"},
      {"Main Banner Selected: https://example.test", "main_banner_selected"},
      {"Results Banner Selected: x", "results_banner_selected"},
      {"Game Over Normal", "game_over_normal"},
      {"Version Update", "version_update"},
      {"Language Selected: FRENCH", "language_selected"},
      {"Color BG Selected: Blue", "color_bg_selected"},
      {"Sound Toggle: True", "sound_toggle"},
      {"  Two  Spaces  ", "two_spaces"},
      {"", "report"},
      {"123 starts with a digit", "report"},
      {"Élan", "report"},                       // not an ASCII letter: the name ends there
      {"Error", "game_error"},                  // reserved by the collector
      {"Google Things", "game_google_things"},  // reserved prefix
      {"Screen View", "game_screen_view"},
      {"Aaaaaaaaaa Bbbbbbbbbb Cccccccccc Dddddddddd Eeeee", "aaaaaaaaaa_bbbbbbbbbb_cccccccccc_ddddddd"},
      {"Aaaaaaaaaa Bbbbbbbbbb Cccccccccc Dddddd Eeeee", "aaaaaaaaaa_bbbbbbbbbb_cccccccccc_dddddd"},  // no trailing _
  };
  for (const auto& [text, name] : cases) {
    SCOPED_TRACE(text);
    const std::string got = MeasurementProtocol::EventName(text);
    EXPECT_EQ(got, name);
    EXPECT_LE(got.size(), MeasurementProtocol::kMaxEventNameLength);
  }
}

TEST(MeasurementProtocolEventName, ScreenViewsOfTheWebStreamArePrefixed) {
  EXPECT_EQ(MeasurementProtocol::ScreenEventName("Home"), "screen_home");
  EXPECT_EQ(MeasurementProtocol::ScreenEventName("Gameplay Unlocked Normal"), "screen_gameplay_unlocked_normal");
  // The prefix counts towards the limit: "screen_" takes 7 of the 40 characters, leaving at most
  // 33 for the screen's own name.
  EXPECT_LE(MeasurementProtocol::ScreenEventName(std::string(80, 'x')).size(), 40u);
}

TEST(MeasurementProtocolSplitValue, KeepsWholeTextsUpToTheLimitAndSplitsLongerOnesAtCharacters) {
  // An empty text gives one empty piece, not an empty list, so there is a first piece in either
  // case.
  EXPECT_EQ(MeasurementProtocol::SplitValue(""), std::vector<std::string>{""});
  EXPECT_EQ(MeasurementProtocol::SplitValue(std::string(100, 'a')), std::vector<std::string>{std::string(100, 'a')});
  // One character over the limit is enough for a second piece: 100 and 1.
  const auto two = MeasurementProtocol::SplitValue(std::string(101, 'a'));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1], "a");
  // 150 two-byte characters: pieces of 100 characters (200 bytes), never split inside one.
  std::string accents;
  // Each round adds one character that takes two bytes in UTF-8, 300 bytes in all. Counting bytes
  // would give three pieces; counting characters gives two, of 200 and 100 bytes.
  for (int i = 0; i < 150; ++i) accents += "\xC3\xA9";
  const auto pieces = MeasurementProtocol::SplitValue(accents);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 200u);
  EXPECT_EQ(pieces[0] + pieces[1], accents);
  // Beyond five pieces the rest is left off.
  const auto capped = MeasurementProtocol::SplitValue(std::string(620, 'b'));
  // 620 characters would need seven pieces. Five are kept, which is 500 characters, and the last
  // 120 are lost.
  ASSERT_EQ(capped.size(), MeasurementProtocol::kMaxPiecesPerText);
  for (const auto& p : capped) EXPECT_EQ(p.size(), 100u);
}

// The address is never contacted. The token contains a space and an ampersand so that the form
// test notices if either is not encoded.
std::shared_ptr<game::DeliveryTarget> Target(game::DeliveryLane lane) {
  auto t = std::make_shared<game::DeliveryTarget>();
  t->lane = lane;
  t->url = "https://collector.test/mp/collect";
  t->appToken = "app tok&en";
  return t;
}

TEST(MeasurementProtocolBody, WebStreamEventsCarryTheTextsTheValueAndTheDimensions) {
  OutgoingHit event;
  event.target = Target(game::DeliveryLane::GoogleAnalytics);
  event.kind = OutgoingHit::Kind::Event;
  event.name = "Game Over Easy";
  event.param = "Last Score: 3";
  event.value = "Best Score: 9";
  event.number = 1;
  event.withDimensions = true;
  // The order matters: the four values become cd1_guid, cd2_timestamp, cd3_device and
  // cd4_total_launches by position.
  event.dimensions = {"guid", "1766455810123.456", "Tablet", "4"};
  event.clientId = "client-1";
  event.timeMicros = 1766455810123456;
  // The copy keeps the number and the dimensions. The missing event_value further down therefore
  // comes from the hit being a screen, not from an unset number, while the dimensions are still
  // sent.
  OutgoingHit screen = event;
  screen.kind = OutgoingHit::Kind::Screen;
  screen.name = "Results";
  screen.param.clear();
  screen.value.clear();
  const std::vector<OutgoingHit> hits{event, screen};
  // The second argument comes back as session_id in the parameters of the event.
  const auto body = nlohmann::json::parse(MeasurementProtocol::RequestBody(hits, 1766455800));
  EXPECT_EQ(body["client_id"], "client-1");
  EXPECT_FALSE(body.contains("app_instance_id"));
  ASSERT_EQ(body["events"].size(), 2u);
  const auto& e = body["events"][0];
  EXPECT_EQ(e["name"], "game_over_easy");
  EXPECT_EQ(e["timestamp_micros"], 1766455810123456);
  // The whole object is compared, so an unexpected extra parameter fails as well as a missing one.
  EXPECT_EQ(e["params"], nlohmann::json::parse(R"({
      "category": "Game Over Easy", "action": "Last Score: 3", "label": "Best Score: 9", "event_value": 1,
      "cd1_guid": "guid", "cd2_timestamp": "1766455810123.456", "cd3_device": "Tablet", "cd4_total_launches": "4",
      "session_id": 1766455800, "engagement_time_msec": 1})"));
  const auto& s = body["events"][1];
  EXPECT_EQ(s["name"], "screen_results");
  EXPECT_EQ(s["params"]["category"], "Results");
  // The screen's param and value were cleared, and an empty text is left out instead of being sent
  // as an empty string.
  EXPECT_FALSE(s["params"].contains("action"));
  EXPECT_FALSE(s["params"].contains("event_value"));
  EXPECT_EQ(s["params"]["cd3_device"], "Tablet");
}

TEST(MeasurementProtocolBody, AppStreamEventsCarryTheNameParameterAndValueTexts) {
  OutgoingHit event;
  event.target = Target(game::DeliveryLane::Firebase);
  event.kind = OutgoingHit::Kind::Event;
  event.name = "Play";
  event.param = "Returning Player";
  event.value = "Total plays: 2";
  event.clientId = "0f8fad5bd9cb469fa16570867728950e";
  OutgoingHit screen;
  screen.target = event.target;
  screen.kind = OutgoingHit::Kind::Screen;
  screen.name = "Home";
  screen.clientId = event.clientId;
  const std::vector<OutgoingHit> hits{event, screen};
  const auto body = nlohmann::json::parse(MeasurementProtocol::RequestBody(hits, 5));
  // The app stream identifies the client under a different key than the web stream, and each body
  // must contain only its own.
  EXPECT_EQ(body["app_instance_id"], "0f8fad5bd9cb469fa16570867728950e");
  EXPECT_FALSE(body.contains("client_id"));
  const auto& e = body["events"][0];
  EXPECT_EQ(e["name"], "play");
  EXPECT_EQ(e["params"]["category"], "Play");
  EXPECT_EQ(e["params"]["action"], "Returning Player");
  EXPECT_EQ(e["params"]["label"], "Total plays: 2");
  // This hit sets neither a number nor dimensions, and they must be absent rather than sent as
  // zero or empty.
  EXPECT_FALSE(e["params"].contains("event_value"));
  EXPECT_FALSE(e["params"].contains("cd1_guid"));
  // A screen of the app stream is an event named after the screen, without a parameter.
  EXPECT_EQ(body["events"][1]["name"], "home");
  EXPECT_EQ(body["events"][1]["params"]["category"], "Home");
  EXPECT_FALSE(body["events"][1]["params"].contains("action"));
}

TEST(MeasurementProtocolBody, LongTextsTravelInFullAcrossNumberedParameters) {
  // The address is 21 + 150 = 171 characters long. With the 20 characters put in front of it
  // below, the name has 191, so it splits into pieces of 100 and 91 and needs no third parameter.
  const std::string url = "https://example.test/" + std::string(150, 'q');
  OutgoingHit hit;
  hit.target = Target(game::DeliveryLane::GoogleAnalytics);
  hit.name = "More Games Banner 1 " + url;
  const std::vector<OutgoingHit> hits{hit};
  const auto params = nlohmann::json::parse(MeasurementProtocol::RequestBody(hits, 1))["events"][0]["params"];
  // The first piece keeps the plain key and numbering starts at 2. Joining the pieces in that
  // order must restore the text exactly.
  EXPECT_EQ(params["category"].get<std::string>() + params["category_2"].get<std::string>(), hit.name);
  EXPECT_LE(params["category"].get<std::string>().size(), 100u);
  EXPECT_FALSE(params.contains("category_3"));
  EXPECT_LE(params.size(), 25u);
}

TEST(MeasurementProtocolBody, OneRequestCarriesAtMostTwentyFiveEvents) {
  OutgoingHit hit;
  hit.target = Target(game::DeliveryLane::GoogleAnalytics);
  hit.name = "Play";
  const std::vector<OutgoingHit> hits(30, hit);
  const auto body = nlohmann::json::parse(MeasurementProtocol::RequestBody(hits, 1));
  // Only the first 25 of the 30 hits fit, and the body does not tell that some are missing. A
  // caller with more hits has to put the other five in a further request.
  EXPECT_EQ(body["events"].size(), 25u);
}

TEST(MeasurementProtocolBody, AttributionIsOneFormWithTheTokensAndTheDeviceId) {
  OutgoingHit hit;
  hit.target = Target(game::DeliveryLane::Attribution);
  hit.kind = OutgoingHit::Kind::Attribution;
  hit.name = "abc123";
  hit.clientId = "0f8fad5b-d9cb-469f-a165-70867728950e";
  hit.timeMicros = 1766455810123456;
  const auto form = testing_support::DecodeForm(MeasurementProtocol::AttributionBody(hit));
  // An ampersand sent unencoded would end the token early and start a new field, so this
  // comparison also proves the encoding. The time is cut from microseconds to whole seconds:
  // 1766455810123456 becomes 1766455810.
  EXPECT_EQ(form, (std::map<std::string, std::string>{{"s2s", "1"},
                                                      {"app_token", "app tok&en"},
                                                      {"event_token", "abc123"},
                                                      {"web_uuid", "0f8fad5b-d9cb-469f-a165-70867728950e"},
                                                      {"created_at_unix", "1766455810"}}));
}

TEST(ServiceEndpoint, AcceptsHttpsAnywhereAndPlainHttpOnlyOnThisMachine) {
  const std::pair<const char*, bool> cases[] = {
      {"https://www.google-analytics.com/mp/collect", true},
      {"HTTPS://s2s.adjust.com/event", true},
      {"https://collector.test:8443/x?y=1", true},
      {"http://127.0.0.1:8080/mp/collect", true},
      {"http://localhost/mp/collect", true},
      {"http://[::1]:9/mp", true},
      {"http://www.google-analytics.com/mp/collect", false},  // the secret would travel in clear
      {"http://127.0.0.1.evil.test/", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"https://user:pw@collector.test/", false},
      {"https://collector.test/a b", false},
      {"https://collector.test/#frag", false},
      {"https://", false},
      {"", false},
      {"javascript:alert(1)", false},
  };
  for (const auto& [url, ok] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(ServiceEndpoint::IsAcceptable(url), ok);
  }
}

TEST(ServiceEndpoint, AppendsPercentEncodedQueryParameters) {
  // The pairs keep their order, and characters with a meaning in a query are encoded: "a/b+c="
  // becomes "a%2Fb%2Bc%3D".
  EXPECT_EQ(
      ServiceEndpoint::WithQuery("https://c.test/mp/collect", {{"measurement_id", "G-1"}, {"api_secret", "a/b+c="}}),
      "https://c.test/mp/collect?measurement_id=G-1&api_secret=a%2Fb%2Bc%3D");
  // An address that already has a query is continued with an ampersand instead of a second
  // question mark, and a space becomes %20, not a plus sign.
  EXPECT_EQ(ServiceEndpoint::WithQuery("https://c.test/mp?x=1", {{"k", "v w"}}), "https://c.test/mp?x=1&k=v%20w");
  // An address that is not acceptable gives no value at all, so callers must check the result
  // before using it.
  EXPECT_FALSE(ServiceEndpoint::WithQuery("http://c.test/mp", {{"k", "v"}}).has_value());
}

}  // namespace
