#pragma once
#include "core/player_preferences.hpp"

// How loud music and effects play. Every clip is made with its peak at -1 dBFS; at these levels
// the music and an effect peaking together still stay under -1 dBFS, and the limiter on the
// master output catches the rare pile-up of several effects over the music.
namespace game::mix_levels {
inline constexpr float kMusic = 0.45f;
inline constexpr float kEffects = 0.5f;
// At the player's volumes: never louder than the levels above, so the mix stays as clean.
inline float Music() { return kMusic * PlayerPreferences::MusicGain(); }
inline float Effects() { return kEffects * PlayerPreferences::EffectsGain(); }
}  // namespace game::mix_levels
