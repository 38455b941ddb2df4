#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Sound as 16-bit interleaved PCM: either its own samples (a clip made while the game runs) or
// samples built into the program, which live as long as it does and cost no memory of the
// process's own until they are played.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<std::int16_t> samples;      // the clip's own
  std::span<const std::int16_t> builtIn;  // or these, when `samples` is empty

  std::span<const std::int16_t> Pcm() const { return samples.empty() ? builtIn : std::span(samples); }
  double Seconds() const {
    return channels > 0 && sampleRate > 0 ? static_cast<double>(Pcm().size()) / channels / sampleRate : 0.0;
  }
};

}  // namespace engine
