#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/soft_limiter.hpp"

struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer. Each voice owns one mixer channel; one-shots take any free channel
// of their own group. Without a sound card the mixer runs on SDL's dummy driver (silent, but
// playback still takes its time); if even that fails, every call is bookkeeping only.
// A clip must outlive its playback: the mixer reads the clip's own samples while it plays.
class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice();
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
  void PlayOneShot(const AudioClip& clip, float volume) override;

  // The mixer is open (on a real device or on the dummy driver).
  bool open() const { return open_; }
  // The SDL audio driver in use, or "none".
  const std::string& driver() const { return driver_; }
  int deviceRate() const { return rate_; }

 private:
  struct Voice {
    bool inUse = false, playing = false, paused = false, loop = false;
    double startedAt = 0, pausedAt = 0, length = 0;
  };
  struct Chunk {
    Mix_Chunk* chunk = nullptr;
    const std::int16_t* samples = nullptr;  // the clip's buffer when the chunk was made
    std::size_t count = 0;
    std::vector<std::uint8_t> converted;    // resampled copy when the device rate differs
    std::uint64_t lastUsed = 0;
  };
  bool TryOpen();
  static void LimitOutput(void* self, std::uint8_t* stream, int bytes);
  void ArrangeChannels(int voiceChannels);
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  Voice* Get(int voice);
  const Voice* Get(int voice) const;
  double Now() const;

  bool open_ = false;
  bool subsystemStarted_ = false;
  std::string driver_ = "none";
  int rate_ = 44100, channels_ = 2;
  std::uint16_t format_ = 0;
  int voiceChannels_ = 0;
  std::uint64_t uses_ = 0;
  std::vector<Voice> voices_;
  std::unordered_map<const AudioClip*, Chunk> chunks_;
  SoftLimiter limiter_{44100};
};

}  // namespace engine
