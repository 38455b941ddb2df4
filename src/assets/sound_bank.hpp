#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace game {

// Every sound the game plays, synthesized in code when it is first needed and then kept for the
// life of the process. Nothing is made at start-up: Prepare* starts a clip on a worker thread
// ahead of its use, and asking for a clip waits only for that clip. One clip's scratch buffers
// are freed as soon as it is made, so at most the clips being made hold any.
class SoundBank {
 public:
  // The shared bank (thread-safe); it holds no sound until asked.
  static const SoundBank& Get();
  // A fresh bank with every clip made now, side by side; for tools and measurements.
  static std::unique_ptr<SoundBank> Synthesize();

  SoundBank();
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Music by difficulty value: 0 Easy, 1 Extreme, 2 Normal. Null when out of range. Waits for
  // the track if it is being made, makes it here if nobody has started it.
  std::shared_ptr<const engine::AudioClip> Music(int index) const;
  // "FX_Start", "FX_DoorOK", "FX_DoorMiss", "FX_Reward", "FX_NewCharacter", "FX_Click"; null otherwise.
  std::shared_ptr<const engine::AudioClip> Effect(std::string_view name) const;
  int MusicCount() const;
  // Every effect, in the order above.
  std::vector<std::shared_ptr<const engine::AudioClip>> Effects() const;

  // Starts making a track (or every effect) on a worker, if it is not made or under way.
  void PrepareMusic(int index) const;
  void PrepareEffects() const;
  // The track is made (asking for it will not wait).
  bool MusicReady(int index) const;

 private:
  class Slot;
  std::vector<std::unique_ptr<Slot>> music_, effects_;
};

}  // namespace game
