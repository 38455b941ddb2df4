#pragma once
#include "core/player_preferences.hpp"

namespace game {

// The player's "Reduce motion" choice, the one switch every effect of a run's look asks: with
// it on, no shake, no flash, no fragments and no zoom beyond the camera's plain framing. Off
// unless the player (the settings' row, kept as PlayerPreferences::ReduceMotion) or the scene
// value "ReduceMotion" turns it on.
struct ReduceMotion {
  static inline bool on = false;
  static bool Enabled() { return on || PlayerPreferences::ReduceMotion(); }
};

}  // namespace game
