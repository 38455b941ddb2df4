#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace game {

// Every sound the game plays. The game's bank holds the sounds built into the program: the
// build makes them with the game's own synthesizer (sound_recipes.hpp, sound_baker), so nothing
// is made, waited for or held in the process's own memory at run time until a sound plays.
class SoundBank {
 public:
  // The game's bank (thread-safe).
  static const SoundBank& Get();
  // A fresh bank with every sound made now by the synthesizer, side by side: what the build
  // bakes; for tools, tests and measurements.
  static std::unique_ptr<SoundBank> Synthesize();

  // Music by difficulty value: 0 Easy, 1 Extreme, 2 Normal. Null when out of range.
  std::shared_ptr<const engine::AudioClip> Music(int index) const;
  // "FX_Start", "FX_DoorOK", "FX_DoorMiss", "FX_Reward", "FX_NewCharacter", "FX_Click"; null otherwise.
  std::shared_ptr<const engine::AudioClip> Effect(std::string_view name) const;
  int MusicCount() const;
  // Every effect, in the order above.
  const std::vector<std::shared_ptr<const engine::AudioClip>>& Effects() const { return effects_; }

 private:
  using Clip = std::shared_ptr<const engine::AudioClip>;
  SoundBank(std::vector<Clip> music, std::vector<Clip> effects);
  std::vector<Clip> music_, effects_;
};

}  // namespace game
