#pragma once
#include "engine/audio/audio_clip.hpp"

namespace engine {

// What the platform does with sound. A voice is one player's channel.
//
// Music comes and goes without a cut through the fading calls: a fade runs on the sound's own
// clock, smooth to the sample, and a still or paused game does not hold it up.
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
  // While set, one-shots are not heard at all (a session played on at once, undrawn, would
  // sound all of its effects together).
  virtual void DropOneShots(bool /*drop*/) {}

  // Plays from silence: after `delaySeconds` (real time) the sound rises to its volume over
  // `seconds`. As far as the game can tell it plays from now on.
  virtual void PlayFadingIn(int voice, const AudioClip& clip, bool loop, float volume, float /*seconds*/,
                            float /*delaySeconds*/) {
    Play(voice, clip, loop, volume);
  }
  // Stops or pauses at once as far as the game can tell (not playing, or paused, from now on),
  // while what is heard fades out over `seconds` before the voice falls silent.
  virtual void FadeOutAndStop(int voice, float /*seconds*/) { Stop(voice); }
  virtual void FadeOutAndPause(int voice, float /*seconds*/) { Pause(voice); }
  // Resumes a paused voice rising from where its fade left it to its volume over `seconds`
  // (Resume comes back at full volume at once).
  virtual void ResumeFadingIn(int voice, float /*seconds*/) { Resume(voice); }
};

// The shape of every fade, 0 to 1 over t in [0, 1]: eased at both ends, so neither the start
// nor the end of a fade can be heard as a corner.
inline float FadeCurve(float t) {
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace engine
