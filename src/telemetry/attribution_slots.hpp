#pragma once
#include <string>

namespace game {

// The five attribution token slots, in their order. Each holds one event token issued by the
// attribution service; the values are build settings (ADJUST_TOKEN_*), the same for both sinks.
enum class AttributionSlot : int {
  ADJUSTLAUNCHAPP = 0,
  ADJUSTMAINBANNER = 1,
  ADJUSTMOREGAMESBANNER = 2,
  ADJUSTMOREGAMESSCREEN = 3,
  ADJUSTRESULTSBANNER = 4,
};

class AttributionSlots {
 public:
  static const char* Name(AttributionSlot slot);
  static std::string Token(AttributionSlot slot);
  // Tracks the slot's event on the attribution service (traced as `attribution`).
  static void Track(AttributionSlot slot);
};

}  // namespace game
