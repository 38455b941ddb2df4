#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// The master output's safety net: below the knee the sound passes untouched; above it, peaks
// are bent smoothly towards the ceiling and never reach it. The level follows the loudest
// channel at once and lets go over `releaseSeconds`, so the gain rides smoothly instead of
// clipping single samples. Runs on the audio thread; no allocation.
class SoftLimiter {
 public:
  // Knee and ceiling in dBFS (the ceiling above the knee).
  SoftLimiter(int sampleRate, float kneeDb = -4.0f, float ceilingDb = -1.0f, float releaseSeconds = 0.08f);
  // Interleaved 16-bit frames, in place.
  void Process(std::int16_t* samples, std::size_t frames, int channels);
  // The same from a mix in 16-bit scale that may go past full scale (a sum of voices), rounded
  // into `out`: below the knee each sample is the sum rounded, above it the sum bent under the
  // ceiling, so what comes out is never clipped.
  void Process(const float* mix, std::int16_t* out, std::size_t frames, int channels);

 private:
  float knee_, ceiling_, release_;
  float level_ = 0.0f;  // the followed peak, full scale 1
};

}  // namespace engine
