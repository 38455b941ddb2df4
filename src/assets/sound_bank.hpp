#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace game {

// Every sound the game plays, synthesized in code the first time it is asked for and then kept
// for the life of the process.
class SoundBank {
 public:
  // The shared bank; the first call synthesizes everything (thread-safe).
  static const SoundBank& Get();
  // A fresh bank built from scratch, not cached; for tools and measurements.
  static SoundBank Synthesize();

  // Music by difficulty value: 0 Easy, 1 Extreme, 2 Normal. Null when out of range.
  std::shared_ptr<const engine::AudioClip> Music(int index) const;
  // "FX_Start", "FX_DoorOK", "FX_DoorMiss", "FX_Reward", "FX_NewCharacter", "FX_Click"; null otherwise.
  std::shared_ptr<const engine::AudioClip> Effect(std::string_view name) const;
  int MusicCount() const { return static_cast<int>(music_.size()); }
  const std::vector<std::shared_ptr<const engine::AudioClip>>& Effects() const { return effects_; }

 private:
  SoundBank() = default;
  std::vector<std::shared_ptr<const engine::AudioClip>> music_;
  std::vector<std::shared_ptr<const engine::AudioClip>> effects_;
};

}  // namespace game
