#pragma once
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// A sound player on a scene object.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1.0f;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // The same, heard fading over real seconds (see AudioDevice): the state changes at once.
  void PlayFadingIn(float seconds, float delaySeconds = 0.0f);
  void StopFadingOut(float seconds);
  void PauseFadingOut(float seconds);
  void UnPauseFadingIn(float seconds);
  void PlayOneShot(const AudioClip& oneShot);
  // Changes `volume`, for what is sounding too.
  void SetVolume(float newVolume);
  bool isPlaying() const;  // sounding (not paused)
  bool isPaused() const { return paused_; }
  // The device's voice this player sounds on (-1 before it first plays).
  int voiceId() const { return voice_; }

  void OnDestroy() override;

 private:
  int Voice();
  int voice_ = -1;
  bool paused_ = false;
};

}  // namespace engine
