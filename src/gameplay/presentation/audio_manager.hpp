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
//
// Music never cuts: a new track rises while the one before it fades out on the other player
// (the first player always holds the track now playing), stopped music fades away, and pause
// and resume fade it down and back up. A sting (the results' own, or the reward of a new best)
// is heard on its own first: the track started just after it rises once it rings out. Every
// fade is in real seconds, so a paused game fades too. What the trace reports is as before: a
// change is reported when it is made, not when its fade ends.
class AudioManager : public engine::Component {
 public:
  static AudioManager* Instance() { return _instance; }

  // The track making way for another falls as the one taking over rises, in step: together
  // they are never louder than one.
  static constexpr float kCrossfade = 0.8f;
  static constexpr float kStopFade = 0.9f;         // music stopped: the run's end, music turned off
  static constexpr float kRiseFromSilence = 1.5f;  // a track starting with nothing before it
  static constexpr float kPauseFade = 0.25f;
  static constexpr float kResumeFade = 0.5f;
  // How much of a sting is heard before the music begins to rise under its tail.
  static constexpr double kStingHeard = 0.55;

  int NumMusicSources = 2;
  const SoundBank* Music = nullptr;                // a track per difficulty value
  std::vector<engine::AudioSource*> MusicSources;  // only the first is ever given a track
  engine::AudioSource* audioSource = nullptr;      // plays the click
  std::shared_ptr<const engine::AudioClip> FX_Click;
  std::shared_ptr<const engine::AudioClip> FX_Results;  // the results sting

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  int MusicCount() const;
  void PlayMusic(int musicIndex, bool loop);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  void PlaySoundFX_Click();
  // The sting of a results screen; the music started next waits for it.
  void PlaySoundFX_Results();
  // A track started within this many real seconds begins to rise only then.
  void HoldMusicFor(double seconds);

  // The track last started (-1 before any); the trace names it.
  int playingIndex() const { return playingIndex_; }

 private:
  void TraceMusic(const char* op) const;
  // Fades out every player that plays (paused ones are left paused); true when any did.
  bool FadeOutAll(float seconds);
  static double Now();
  static inline AudioManager* _instance = nullptr;
  int playingIndex_ = -1;
  std::vector<double> quietAt_;  // by player: when its last fade out is over
  double holdUntil_ = -1.0;
  int lastClickFrame_ = -1;
  std::uint32_t heardRevision_ = 0;
};

}  // namespace game
