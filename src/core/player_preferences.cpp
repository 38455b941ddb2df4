/*
 * Keeps the player's choices in static fields, which the setters change and mirror into the store,
 * and which Load fills from it. Volumes and text scales are held to their permitted values on both
 * paths, so an odd stored number is corrected in memory as well. Each change raises the revision,
 * even when the value stays the same, so a listener need only compare numbers.
 */
#include "core/player_preferences.hpp"

#include <algorithm>

#include "core/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/text.hpp"

namespace game {
namespace {

// Clamping first bounds the result to 0-100; adding half a step then makes the integer division
// round. 44 gives 40, 45 gives 50 and 130 gives 100.
int HoldVolume(int percent) {
  const int clamped = std::clamp(percent, 0, 100);
  // To the nearest step.
  return (clamped + PlayerPreferences::kVolumeStep / 2) / PlayerPreferences::kVolumeStep *
         PlayerPreferences::kVolumeStep;
}

// Takes exact matches only: 130 falls back to 100, not to the nearest scale.
int HoldTextScale(int percent) {
  for (int s : PlayerPreferences::kTextScales)
    if (s == percent) return s;
  return 100;
}

void Put(const char* key, int value) {
  // Without an engine the choice still holds in memory, but is not stored.
  if (!engine::Engine::Exists()) return;
  auto& store = engine::Engine::Current().store();
  if (!store.HasKey(key) || store.GetInt(key) != value) store.SetInt(key, value);
}

}  // namespace

float PlayerPreferences::Gain(int volumePercent) {
  // Half volume, 50, becomes 0.5 and so a gain of 0.25.
  const float f = static_cast<float>(HoldVolume(volumePercent)) / 100.0f;
  return f * f;
}

void PlayerPreferences::SetMusicVolume(int percent) {
  musicVolume_ = HoldVolume(percent);
  Put(keys::kMusicVolume, musicVolume_);
  ++revision_;
}

void PlayerPreferences::SetEffectsVolume(int percent) {
  effectsVolume_ = HoldVolume(percent);
  Put(keys::kEffectsVolume, effectsVolume_);
  ++revision_;
}

void PlayerPreferences::SetReduceMotion(bool on) {
  reduceMotion_ = on;
  Put(keys::kReduceMotion, on ? 1 : 0);
  ++revision_;
}

void PlayerPreferences::SetGhost(bool on) {
  ghost_ = on;
  Put(keys::kGhost, on ? 1 : 0);
  ++revision_;
}

void PlayerPreferences::SetTextScale(int percent) {
  textScale_ = HoldTextScale(percent);
  // Must follow the assignment, because TextScaleFactor reads textScale_.
  engine::Text::SetTextScale(TextScaleFactor());
  Put(keys::kTextScale, textScale_);
  ++revision_;
}

int PlayerPreferences::StepVolume(int percent, int direction) {
  // The inner hold puts the start on a step, so 44 going up gives 50; the outer one stops 100 from
  // passing 100. Direction 0 only rounds.
  return HoldVolume(HoldVolume(percent) + (direction > 0 ? kVolumeStep : direction < 0 ? -kVolumeStep : 0));
}

int PlayerPreferences::NextTextScale(int percent) {
  const int n = static_cast<int>(std::size(kTextScales));
  for (int i = 0; i < n; ++i)
    if (kTextScales[i] == percent) return kTextScales[(i + 1) % n];
  return kTextScales[0];
}

// Corrected values are not written back to the store.
void PlayerPreferences::Load(const engine::SettingsStore& store) {
  musicVolume_ = HoldVolume(store.GetInt(keys::kMusicVolume, 100));
  effectsVolume_ = HoldVolume(store.GetInt(keys::kEffectsVolume, 100));
  reduceMotion_ = store.GetInt(keys::kReduceMotion, 0) != 0;
  ghost_ = store.GetInt(keys::kGhost, 1) != 0;
  textScale_ = HoldTextScale(store.GetInt(keys::kTextScale, 100));
  engine::Text::SetTextScale(TextScaleFactor());
  ++revision_;
}

void PlayerPreferences::Reset() {
  musicVolume_ = 100;
  effectsVolume_ = 100;
  reduceMotion_ = false;
  ghost_ = true;
  textScale_ = 100;
  engine::Text::SetTextScale(1.0f);
  // The revision counts on instead of restarting, so a listener holding an older number still sees
  // the change.
  ++revision_;
}

}  // namespace game
