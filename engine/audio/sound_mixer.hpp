#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/soft_limiter.hpp"

namespace engine {

// The game's mixer: a fixed set of voices, each playing interleaved 16-bit stereo frames at the
// output's rate, summed and passed through the soft limiter into the output buffer. Voices
// [0, kVoices) belong to the game's players (music, a scene's sources); one-shots sound on slots
// of their own after them, and the oldest gives way when all are busy.
//
// Nothing here allocates, waits or locks: the owner keeps the calls and Mix apart (the SDL
// device holds its audio device's lock around each call; the sound's thread holds it while it
// mixes). Frames handed to a voice are read in place, so they must outlive its playing.
class SoundMixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kVoices = 64;
  static constexpr int kOneShots = 16;

  // What a fade ends in once it has been heard to the end.
  enum class Ending { None, Stop, Pause };

  explicit SoundMixer(int rate);
  int rate() const { return rate_; }

  // Starts `frames` (interleaved stereo) from its first frame at `volume`, at full gain; an
  // unknown voice or an empty clip is ignored.
  void Play(int voice, std::span<const std::int16_t> frames, bool loop, float volume);
  // The voice's gain goes from `from` (below 0: from where it is) to `to` over `seconds`, after
  // `delaySeconds` at the gain it has; once there, the voice stops or pauses as `ending` says.
  // The curve is FadeCurve's (see audio_device.hpp).
  void Fade(int voice, float from, float to, float seconds, float delaySeconds, Ending ending = Ending::None);
  void Stop(int voice);
  // Holds the voice where it is; a fade under way holds too.
  void Pause(int voice);
  void Resume(int voice);
  void SetVolume(int voice, float volume);
  // The voice sounds or is paused (a fade out still heard counts).
  bool Holds(int voice) const;
  bool Paused(int voice) const;
  // The frame the voice plays next (0 when it holds nothing).
  std::size_t Position(int voice) const;
  // Fire and forget, on a one-shot slot.
  void PlayOneShot(std::span<const std::int16_t> frames, float volume);
  int OneShotsSounding() const;
  // Stops every voice reading from `samples` (a buffer about to go).
  void StopReading(const std::int16_t* samples);

  // Fills `frames` stereo frames of `out`, advancing every voice that sounds.
  void Mix(std::int16_t* out, std::size_t frames);

 private:
  struct Voice {
    const std::int16_t* data = nullptr;  // nullptr: silent, free
    std::size_t frames = 0, at = 0;
    bool loop = false, paused = false;
    float volume = 1.0f;
    // The gain: held through the delay, then eased from rampFrom to rampTo.
    float gain = 1.0f, rampFrom = 1.0f, rampTo = 1.0f;
    std::int64_t delayLeft = 0, rampAt = 0, rampLength = 0;
    Ending ending = Ending::None;
    std::uint64_t started = 0;  // the order of starting, for the oldest one-shot
  };
  static constexpr int kSlots = kVoices + kOneShots;
  static constexpr std::size_t kBlockFrames = 256;

  Voice* Get(int voice);
  const Voice* Get(int voice) const;
  void Start(Voice& v, std::span<const std::int16_t> frames, bool loop, float volume);
  // Adds up to `frames` frames of the voice into the block; false once it has ended.
  void MixVoice(Voice& v, float* block, std::size_t frames);

  int rate_;
  std::uint64_t starts_ = 0;
  std::array<Voice, kSlots> voices_{};
  std::array<float, kBlockFrames * kChannels> block_{};
  SoftLimiter limiter_;
};

}  // namespace engine
