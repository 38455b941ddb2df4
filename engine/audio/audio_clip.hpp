#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Sound as 16-bit interleaved PCM.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<std::int16_t> samples;

  double Seconds() const {
    return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
  }
};

}  // namespace engine
