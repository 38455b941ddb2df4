#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/soft_limiter.hpp"

struct Mix_Chunk;

namespace engine {

struct MixerLibrary;

// Sound through SDL2_mixer. Each voice owns one mixer channel; one-shots take any free channel
// of their own group. Without a sound card the mixer runs on SDL's dummy driver (silent, but
// playback still takes its time); if even that fails, every call is bookkeeping only.
// A clip must outlive its playback: the mixer reads the clip's own samples while it plays.
//
// Finding a device takes a while (loading the mixer, probing the sound servers: a tenth of a
// second on a machine without a card), so it happens on a thread of its own once the launch's
// busiest moments are over (the platform says when, StartLooking). Until then every call is
// bookkeeping only; looping voices (music) started meanwhile begin to sound once the device is
// there, one-shots are lost. Made after SDL is started, on the thread that runs the frames.
class SdlAudioDevice : public AudioDevice {
 public:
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
  void PlayFadingIn(int voice, const AudioClip& clip, bool loop, float volume, float seconds,
                    float delaySeconds) override;
  void FadeOutAndStop(int voice, float seconds) override;
  void FadeOutAndPause(int voice, float seconds) override;
  void ResumeFadingIn(int voice, float seconds) override;

  // Takes the device over once it has been found; cheap, for every frame.
  void Poll();
  // Waits until the device has been found (or not) and takes it over.
  void WaitUntilReady();

  // These wait for the device. The mixer is open (on a real device or on the dummy driver).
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
    return rate_;
  }

 private:
  // What a fade out ends in, once it has been heard to the end.
  enum class Ending { None, Stop, Pause };
  struct Voice {
    bool inUse = false, playing = false, paused = false, loop = false;
    double startedAt = 0, pausedAt = 0, length = 0;
    const AudioClip* clip = nullptr;  // while it loops, to start it on a device found late
    float volume = 1.0f;
    Ending ending = Ending::None;
    double endsAt = 0;      // when the fade before the ending is over
    bool fading = false;    // the gain effect is on the voice's channel
    double fadeOverAt = 0;  // when the last fade is over
    float heading = 1.0f;   // the gain the last fade goes to
  };
  // A voice's gain: ordered by the frame thread, followed sample by sample on the sound's
  // thread by an effect on the voice's channel. The effect is only there while a fade runs or
  // the voice is held down (SDL_mixer copies a channel's samples for its effects).
  struct Gain {
    SdlAudioDevice* device = nullptr;
    // The last order, under gainLock_.
    float from = -1.0f, to = 1.0f;  // from < 0: from where the gain is now
    std::int64_t rampFrames = 0, delayFrames = 0;
    std::uint32_t order = 0;
    // The last order the sound's thread has faded all the way through.
    std::atomic<std::uint32_t> done{0};
    // The sound's thread's own.
    std::uint32_t heard = 0;
    float gain = 1.0f, rampFrom = 1.0f, rampTo = 1.0f;
    std::int64_t delayLeft = 0, rampAt = 0, rampLength = 0;
  };
  struct Chunk {
    Mix_Chunk* chunk = nullptr;
    const std::int16_t* samples = nullptr;  // the clip's buffer when the chunk was made
    std::size_t count = 0;
    std::vector<std::uint8_t> converted;  // resampled copy when the device rate differs
    std::uint64_t lastUsed = 0;
  };
  void Find();  // the finder thread
  void Look();
  bool TryOpen();
  void TakeOver();  // on the frame thread, once found
  static void LimitOutput(void* self, std::uint8_t* stream, int bytes);
  static void ApplyGain(int channel, void* stream, int bytes, void* gain);
  void Start(int voice, const AudioClip& clip, bool loop, float volume, float fadeSeconds, float delaySeconds);
  // Puts the gain effect on the voice and orders its gain to `to`, from `from` (< 0: where it is).
  void Order(int voice, float from, float to, float seconds, float delaySeconds);
  void EndFades();  // halts and pauses what has faded out; takes finished effects off
  void ArrangeChannels(int voiceChannels);
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  Voice* Get(int voice);
  const Voice* Get(int voice) const;
  double Now() const;

  const MixerLibrary* mixer_ = nullptr;
  std::thread finder_;
  std::atomic<bool> found_{false};  // the finder is done: what it set below may be read
  bool takenOver_ = false;
  bool deviceOpen_ = false;  // set by the finder
  bool open_ = false;        // the frame thread's view: the device is found and taken over
  bool subsystemStarted_ = false;
  std::string driver_ = "none";
  int rate_ = 44100, channels_ = 2;
  std::uint16_t format_ = 0;
  int voiceChannels_ = 0;
  std::uint64_t uses_ = 0;
  std::vector<Voice> voices_;
  std::vector<std::unique_ptr<Gain>> gains_;  // by voice; kept where they are for the effects
  std::mutex gainLock_;
  std::unordered_map<const AudioClip*, Chunk> chunks_;
  SoftLimiter limiter_{44100};
};

}  // namespace engine
