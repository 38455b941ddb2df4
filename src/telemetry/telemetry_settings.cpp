/*
 * Copies the build settings into one small struct per service and judges whether each is complete.
 * The functions that fetch a struct check nothing, so Complete() has to be asked before the
 * service is used.
 */
#include "telemetry/telemetry_settings.hpp"

#include "core/build_settings.hpp"
#include "telemetry/service_endpoint.hpp"

namespace game {

bool TelemetrySettings::Stream::Complete() const {
  return !id.empty() && !secret.empty() && ServiceEndpoint::IsAcceptable(endpoint);
}

bool TelemetrySettings::Attribution::Complete() const {
  return !appToken.empty() && ServiceEndpoint::IsAcceptable(endpoint);
}

TelemetrySettings::Stream TelemetrySettings::GoogleAnalytics() {
  const auto& s = BuildSettings::Get();
  // The braces fill the fields in declaration order: endpoint, id, secret. All are strings, so a
  // swapped pair would still compile.
  return {s.GA_ENDPOINT, s.GA_MEASUREMENT_ID, s.GA_API_SECRET};
}

TelemetrySettings::Stream TelemetrySettings::Firebase() {
  const auto& s = BuildSettings::Get();
  return {s.FB_ENDPOINT, s.FB_APP_ID, s.FB_API_SECRET};
}

TelemetrySettings::Attribution TelemetrySettings::Adjust() {
  const auto& s = BuildSettings::Get();
  return {s.ADJUST_ENDPOINT, s.ADJUST_APP_TOKEN};
}

std::string TelemetrySettings::AttributionToken(int slot) {
  const auto& s = BuildSettings::Get();
  // The numbers stand for AttributionSlot values, so a change there must be matched here. An
  // unknown slot gives an empty token.
  switch (slot) {
    case 0: return s.ADJUST_TOKEN_LAUNCHAPP;
    case 1: return s.ADJUST_TOKEN_MAINBANNER;
    case 2: return s.ADJUST_TOKEN_MOREGAMESBANNER;
    case 3: return s.ADJUST_TOKEN_MOREGAMESSCREEN;
    case 4: return s.ADJUST_TOKEN_RESULTSBANNER;
    default: return {};
  }
}

}  // namespace game
