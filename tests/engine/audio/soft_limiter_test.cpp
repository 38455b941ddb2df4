/*
 * Runs SoftLimiter in place over interleaved stereo samples and checks its output: quiet input
 * comes back unchanged, loud input stays under the ceiling, and one gain serves both channels and
 * recovers after a loud passage.
 */
#include "engine/audio/soft_limiter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/square_wave.hpp"

namespace engine {
namespace {

constexpr int kRate = 44100;
const int kCeiling = testing_support::kLimiterCeiling;
const auto Square = testing_support::SquareFrames;

int Peak(const std::vector<std::int16_t>& pcm, std::size_t from = 0) {
  int peak = 0;
  // Taken as int, where the magnitude of -32768 fits; it would not fit in 16 bits.
  for (std::size_t i = from; i < pcm.size(); ++i) peak = std::max(peak, std::abs(int{pcm[i]}));
  return peak;
}

TEST(SoftLimiter, QuietSoundPassesBitForBit) {
  // One limiter takes all five amplitudes in turn, so none may leave behind a gain reduction that
  // alters the next.
  SoftLimiter limiter(kRate);
  for (const int amplitude : {0, 1, 1000, 10000, 20000}) {
    const auto in = Square(amplitude, 4410);
    auto out = in;
    limiter.Process(out.data(), out.size() / 2, 2);
    EXPECT_EQ(out, in) << amplitude;
  }
}

TEST(SoftLimiter, LoudSoundStaysUnderTheCeilingAndKeepsItsOrder) {
  // Louder in stays louder out (no fold-over), and nothing reaches -1 dBFS.
  int last = 0;
  for (const int amplitude : {24000, 28000, 32000, 32767}) {
    // A fresh limiter for each amplitude, so gain held down by the last one cannot lower this
    // peak.
    SoftLimiter limiter(kRate);
    auto pcm = Square(amplitude, 4410);
    limiter.Process(pcm.data(), pcm.size() / 2, 2);
    const int peak = Peak(pcm);
    EXPECT_LT(peak, kCeiling) << amplitude;
    EXPECT_GT(peak, last) << amplitude;
    last = peak;
  }
}

TEST(SoftLimiter, OneLoudChannelHoldsBothAndLetsGoAfterwards) {
  SoftLimiter limiter(kRate);
  std::vector<std::int16_t> pcm;
  for (int i = 0; i < 2000; ++i) pcm.insert(pcm.end(), {32767, 10000});   // left loud, right quiet
  for (int i = 0; i < kRate; ++i) pcm.insert(pcm.end(), {10000, 10000});  // a second of quiet
  limiter.Process(pcm.data(), pcm.size() / 2, 2);
  // The very first sample is already at full scale, so the limit must hold without a slow attack.
  EXPECT_LT(pcm[0], kCeiling);
  EXPECT_LT(pcm[1], 10000) << "the quiet channel follows the loud one, so the image does not shift";
  EXPECT_EQ(pcm[pcm.size() - 2], 10000) << "back to unity once the loud part has passed";
  EXPECT_EQ(pcm.back(), 10000);
}

}  // namespace
}  // namespace engine
