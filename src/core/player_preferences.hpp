#pragma once
#include <cstdint>

namespace engine {
class SettingsStore;
}

namespace game {

// The player's own choices beyond the saved state: how loud music and effects play, and the
// comfort switches. Read anywhere (the camera, the menus' animations, the mixer), written by the
// settings screen; each change goes into the store at once (it reaches the disk with the next
// save or an orderly quit) and takes effect at once.
class PlayerPreferences {
 public:
  static constexpr int kVolumeStep = 10;  // percent
  static constexpr int kTextScales[] = {100, 125, 150};

  // 0-100 %, in steps of 10; 100 by default.
  static int MusicVolume() { return musicVolume_; }
  static int EffectsVolume() { return effectsVolume_; }
  // The loudness factor of a volume (0 silent, 1 as made): loudness is heard logarithmically, so
  // the steps go by the square of the fraction.
  static float Gain(int volumePercent);
  static float MusicGain() { return Gain(musicVolume_); }
  static float EffectsGain() { return Gain(effectsVolume_); }

  // No camera shake, no zoom on game over, fades instead of fly-ins, nothing pulsing.
  static bool ReduceMotion() { return reduceMotion_; }
  // The best run of today's road drawn as a ghost on it; on by default.
  static bool Ghost() { return ghost_; }
  // The interface's text and buttons, in percent: 100, 125 or 150.
  static int TextScale() { return textScale_; }
  static float TextScaleFactor() { return static_cast<float>(textScale_) / 100.0f; }

  // Each setter holds the value to its steps and puts it into the engine's store.
  static void SetMusicVolume(int percent);
  static void SetEffectsVolume(int percent);
  static void SetReduceMotion(bool on);
  static void SetGhost(bool on);
  static void SetTextScale(int percent);
  // One step up (+1) or down (-1), held to 0-100.
  static int StepVolume(int percent, int direction);
  // The next text scale after `percent` (100 → 125 → 150 → 100).
  static int NextTextScale(int percent);

  // Read from the store (every launch, with the rest of the saved state).
  static void Load(const engine::SettingsStore& store);
  // Every time one of them changes; the audio manager hears it to set the playing music.
  static std::uint32_t Revision() { return revision_; }
  // A fresh launch (tests).
  static void Reset();

 private:
  static inline int musicVolume_ = 100;
  static inline int effectsVolume_ = 100;
  static inline bool reduceMotion_ = false;
  static inline bool ghost_ = true;
  static inline int textScale_ = 100;
  static inline std::uint32_t revision_ = 0;
};

}  // namespace game
