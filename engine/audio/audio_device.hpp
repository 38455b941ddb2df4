#pragma once
#include "engine/audio/audio_clip.hpp"

namespace engine {

// What the platform does with sound. A voice is one player's channel.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int CreateVoice() = 0;
  virtual void ReleaseVoice(int voice) = 0;
  virtual void Play(int voice, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;  // sounding or paused
  // A new volume for what the voice plays now (and plays next).
  virtual void SetVolume(int /*voice*/, float /*volume*/) {}
  // Fire and forget, over whatever else sounds.
  virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
};

}  // namespace engine
