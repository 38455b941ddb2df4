#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace testing_support {

// The soft limiter's ceiling, -1 dBFS, in 16-bit steps: what the game's output never reaches.
inline const int kLimiterCeiling = static_cast<int>(std::lround(std::pow(10.0, -1.0 / 20.0) * 32768.0));

// A stereo square wave of the given amplitude, both channels alike, 40 frames a half period.
inline std::vector<std::int16_t> SquareFrames(int amplitude, int frames) {
  std::vector<std::int16_t> pcm;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < 2; ++c) pcm.push_back(static_cast<std::int16_t>((i / 40) % 2 ? amplitude : -amplitude));
  return pcm;
}

}  // namespace testing_support
