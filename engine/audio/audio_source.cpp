/*
 * Passes a scene object's playback calls on to the engine's audio device, over one voice that is
 * created by the first play with a clip and kept until OnDestroy gives it back. The pause state is
 * kept here in paused_, and the fading calls change it at once, before the fade has been heard.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/engine.hpp"

namespace engine {

int AudioSource::Voice() {
  if (voice_ < 0) voice_ = Engine::Current().audio().CreateVoice();
  return voice_;
}

void AudioSource::Play() {
  paused_ = false;
  if (!clip) return;
  Engine::Current().audio().Play(Voice(), *clip, loop, volume);
}

void AudioSource::Stop() {
  paused_ = false;
  if (voice_ >= 0) Engine::Current().audio().Stop(voice_);
}

// isPlaying() is false without a voice or when already paused, so below this test voice_ is valid
// and a second pause never reaches the device.
void AudioSource::Pause() {
  if (!isPlaying()) return;
  paused_ = true;
  Engine::Current().audio().Pause(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Engine::Current().audio().Resume(voice_);
}

void AudioSource::PlayFadingIn(float seconds, float delaySeconds) {
  paused_ = false;
  if (!clip) return;
  Engine::Current().audio().PlayFadingIn(Voice(), *clip, loop, volume, seconds, delaySeconds);
}

void AudioSource::StopFadingOut(float seconds) {
  paused_ = false;
  if (voice_ >= 0) Engine::Current().audio().FadeOutAndStop(voice_, seconds);
}

void AudioSource::PauseFadingOut(float seconds) {
  if (!isPlaying()) return;
  paused_ = true;
  Engine::Current().audio().FadeOutAndPause(voice_, seconds);
}

void AudioSource::UnPauseFadingIn(float seconds) {
  if (!paused_) return;
  paused_ = false;
  Engine::Current().audio().ResumeFadingIn(voice_, seconds);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) { Engine::Current().audio().PlayOneShot(oneShot, volume); }

void AudioSource::SetVolume(float newVolume) {
  volume = newVolume;
  if (voice_ >= 0) Engine::Current().audio().SetVolume(voice_, volume);
}

// The device's IsPlaying also counts a paused voice, so paused_ has to be tested here as well.
bool AudioSource::isPlaying() const { return voice_ >= 0 && !paused_ && Engine::Current().audio().IsPlaying(voice_); }

void AudioSource::OnDestroy() {
  if (voice_ >= 0) Engine::Current().audio().ReleaseVoice(voice_);
  // Back to -1, so a second call releases nothing.
  voice_ = -1;
}

}  // namespace engine
