#pragma once
#include <SDL_audio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/sound_mixer.hpp"

namespace engine {

// Sound through SDL's audio device, mixed by the game's own mixer (SoundMixer) in the device's
// callback. Each voice is one of the mixer's voices; one-shots take the mixer's one-shot slots.
// Without a sound card the device runs on SDL's dummy driver (silent, but playback still takes
// its time); if even that fails, every call is bookkeeping only.
// A clip must outlive its playback: the mixer reads the clip's own samples while it plays.
//
// Finding a device takes a while (probing the sound servers: a tenth of a second on a machine
// without a card), so it happens on a thread of its own once the launch's busiest moments are
// over (the platform says when, StartLooking). Until then every call is bookkeeping only;
// looping voices (music) started meanwhile begin to sound once the device is there, one-shots
// are lost. Made after SDL is started, on the thread that runs the frames.
class SdlAudioDevice : public AudioDevice {
 public:
  // The mixer's rate and layout; SDL converts to the device's own where they differ.
  static constexpr int kRate = 44100;

  SdlAudioDevice();
  // Starts looking for a device; later calls do nothing.
  void StartLooking();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  int CreateVoice() override;
  void ReleaseVoice(int voice) override;
  void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;
  void PlayOneShot(const AudioClip& clip, float volume) override;
  void DropOneShots(bool drop) override { dropOneShots_ = drop; }
  void PlayFadingIn(int voice, const AudioClip& clip, bool loop, float volume, float seconds,
                    float delaySeconds) override;
  void FadeOutAndStop(int voice, float seconds) override;
  void FadeOutAndPause(int voice, float seconds) override;
  void ResumeFadingIn(int voice, float seconds) override;

  // Takes the device over once it has been found; cheap, for every frame.
  void Poll();
  // Waits until the device has been found (or not) and takes it over.
  void WaitUntilReady();

  // These wait for the device. The device is open (a real one or SDL's dummy driver).
  bool open() {
    WaitUntilReady();
    return open_;
  }
  // The SDL audio driver in use, or "none".
  const std::string& driver() {
    WaitUntilReady();
    return driver_;
  }
  int deviceRate() {
    WaitUntilReady();
    return kRate;
  }
  // What the mixer itself holds, for a look at the sound's side: the voice still sounds or is
  // paused there (a fade out is heard to its end after the game has stopped it), and how many
  // one-shots sound.
  bool MixerHolds(int voice) const;
  int OneShotsSounding() const;

 private:
  bool dropOneShots_ = false;
  struct Voice {
    bool inUse = false, playing = false, paused = false, loop = false;
    double startedAt = 0, pausedAt = 0, length = 0;
    const AudioClip* clip = nullptr;  // while it loops, to start it on a device found late
    float volume = 1.0f;
    // The built-in samples the voice last played long enough to let its played pages go, and
    // how far (in samples) they have gone.
    std::span<const std::int16_t> pages;
    std::size_t releasedTo = 0;
  };
  // A clip at another rate or layout than the mixer's, converted once.
  struct Converted {
    const std::int16_t* samples = nullptr;  // the clip's buffer when it was converted
    std::size_t count = 0;
    std::vector<std::int16_t> frames;
    std::uint64_t lastUsed = 0;
  };
  // Holds the sound's thread off the mixer for one call (a few dozen instructions).
  class Locked {
   public:
    explicit Locked(const SdlAudioDevice& device) : id_(device.device_) { SDL_LockAudioDevice(id_); }
    ~Locked() { SDL_UnlockAudioDevice(id_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    SDL_AudioDeviceID id_;
  };
  void Find();  // the finder thread
  void Look();
  bool TryOpen();
  void TakeOver();  // on the frame thread, once found
  // Lets the pages of long built-in clips go a while after they were played (PlayedPages).
  void ReleasePlayedPages();
  static void Fill(void* self, std::uint8_t* stream, int bytes);
  void Start(int voice, const AudioClip& clip, bool loop, float volume, float fadeSeconds, float delaySeconds);
  // The clip as the mixer's frames; empty when it cannot be played.
  std::span<const std::int16_t> FramesFor(const AudioClip& clip);
  // The voice is one of the mixer's and the device is open.
  bool Mixed(int voice) const { return open_ && voice >= 0 && voice < SoundMixer::kVoices; }
  Voice* Get(int voice);
  const Voice* Get(int voice) const;
  double Now() const;

  std::thread finder_;
  std::atomic<bool> found_{false};  // the finder is done: what it set below may be read
  bool takenOver_ = false;
  SDL_AudioDeviceID device_ = 0;  // set by the finder
  bool open_ = false;             // the frame thread's view: the device is found and taken over
  bool subsystemStarted_ = false;
  bool warnedVoices_ = false;
  double nextPageCheck_ = 0;
  std::string driver_ = "none";
  std::uint64_t uses_ = 0;
  std::vector<Voice> voices_;
  std::unordered_map<const AudioClip*, Converted> converted_;
  SoundMixer mixer_{kRate};
};

}  // namespace engine
