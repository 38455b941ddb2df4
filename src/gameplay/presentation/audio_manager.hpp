#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class SoundBank;

// Background music and the button click, for the whole launch: made once in the loading
// scene and kept across every scene change.
class AudioManager : public engine::Component {
 public:
  static AudioManager* Instance() { return _instance; }

  int NumMusicSources = 2;
  const SoundBank* Music = nullptr;                // a track per difficulty value
  std::vector<engine::AudioSource*> MusicSources;  // only the first is ever given a track
  engine::AudioSource* audioSource = nullptr;      // plays the click
  std::shared_ptr<const engine::AudioClip> FX_Click;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  int MusicCount() const;
  void PlayMusic(int musicIndex, bool loop);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  void PlaySoundFX_Click();

  // The track last started (-1 before any); the trace names it.
  int playingIndex() const { return playingIndex_; }

 private:
  void TraceMusic(const char* op) const;
  static inline AudioManager* _instance = nullptr;
  int playingIndex_ = -1;
  std::uint32_t heardRevision_ = 0;
};

}  // namespace game
