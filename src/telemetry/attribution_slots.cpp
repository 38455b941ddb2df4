/*
 * Maps an attribution slot to its name and its configured token, and sends its event. The enum's
 * number is the index passed to TelemetrySettings, so the slots' order must not change. Track
 * sends the event whether or not tracing is on.
 */
#include "telemetry/attribution_slots.hpp"

#include "engine/core/trace.hpp"
#include "telemetry/adjust.hpp"
#include "telemetry/telemetry_settings.hpp"

namespace game {

const char* AttributionSlots::Name(AttributionSlot slot) {
  switch (slot) {
    case AttributionSlot::ADJUSTLAUNCHAPP: return "ADJUSTLAUNCHAPP";
    case AttributionSlot::ADJUSTMAINBANNER: return "ADJUSTMAINBANNER";
    case AttributionSlot::ADJUSTMOREGAMESBANNER: return "ADJUSTMOREGAMESBANNER";
    case AttributionSlot::ADJUSTMOREGAMESSCREEN: return "ADJUSTMOREGAMESSCREEN";
    case AttributionSlot::ADJUSTRESULTSBANNER: return "ADJUSTRESULTSBANNER";
  }
  // Reached by a value outside the enum; the caller still gets a valid C string, not null.
  return "";
}

std::string AttributionSlots::Token(AttributionSlot slot) {
  return TelemetrySettings::AttributionToken(static_cast<int>(slot));
}

void AttributionSlots::Track(AttributionSlot slot) {
  if (engine::Trace::Enabled()) engine::Trace::Emit("attribution", {{"slot", Name(slot)}});
  Adjust::trackEvent(AdjustEvent(Token(slot)));
}

}  // namespace game
