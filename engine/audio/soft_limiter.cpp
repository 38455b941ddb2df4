#include "engine/audio/soft_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

SoftLimiter::SoftLimiter(int sampleRate, float kneeDb, float ceilingDb, float releaseSeconds)
    : knee_(std::pow(10.0f, kneeDb / 20.0f)),
      ceiling_(std::pow(10.0f, ceilingDb / 20.0f)),
      release_(std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * static_cast<float>(std::max(sampleRate, 1))))) {}

void SoftLimiter::Process(std::int16_t* samples, std::size_t frames, int channels) {
  const float range = ceiling_ - knee_;
  for (std::size_t f = 0; f < frames; ++f) {
    std::int16_t* frame = samples + f * static_cast<std::size_t>(channels);
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(static_cast<float>(frame[c]) / 32768.0f));
    level_ = std::max(peak, level_ * release_);
    if (level_ <= knee_) continue;  // the usual case: untouched, bit for bit
    // tanh bends the part above the knee towards the ceiling without ever getting there.
    const float gain = (knee_ + range * std::tanh((level_ - knee_) / range)) / level_;
    for (int c = 0; c < channels; ++c)
      frame[c] = static_cast<std::int16_t>(std::lround(static_cast<float>(frame[c]) * gain));
  }
}

void SoftLimiter::Process(const float* mix, std::int16_t* out, std::size_t frames, int channels) {
  const float range = ceiling_ - knee_;
  const auto count = static_cast<std::size_t>(channels);
  for (std::size_t f = 0; f < frames; ++f) {
    const float* in = mix + f * count;
    std::int16_t* to = out + f * count;
    float peak = 0.0f;
    for (std::size_t c = 0; c < count; ++c) peak = std::max(peak, std::fabs(in[c] / 32768.0f));
    level_ = std::max(peak, level_ * release_);
    if (level_ <= knee_) {
      for (std::size_t c = 0; c < count; ++c)
        to[c] = static_cast<std::int16_t>(std::clamp(std::lround(in[c]), -32768L, 32767L));
      continue;
    }
    // A sum far past full scale bends all the way to the ceiling: cut towards zero, not rounded,
    // so that not even the last step reaches it.
    const float gain = (knee_ + range * std::tanh((level_ - knee_) / range)) / level_;
    for (std::size_t c = 0; c < count; ++c) to[c] = static_cast<std::int16_t>(std::trunc(in[c] * gain));
  }
}

}  // namespace engine
