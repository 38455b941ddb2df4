/*
 * Checks SoundMixer by starting clips, mixing a known number of frames and comparing the stereo
 * output with values worked out from the clips. Each call to Mix moves the voices on, so the frame
 * counts mixed earlier in a test decide what later lines expect. The clips are built so that the
 * output reveals its source: a level tells which voices sound, a frame index tells where a voice
 * stands. Except in the limiter test, the sums stay low enough to pass the limiter unchanged,
 * which is why exact values can be compared.
 */
#include "engine/audio/sound_mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "support/square_wave.hpp"

namespace engine {
namespace {

constexpr int kRate = 44100;
const int kCeiling = testing_support::kLimiterCeiling;

// Stereo frames: a square wave (both channels), a constant level per channel, or each frame's
// own index (which shows where a voice is in its clip).
const auto Square = testing_support::SquareFrames;
std::vector<std::int16_t> Level(int left, int right, int frames) {
  std::vector<std::int16_t> pcm;
  for (int i = 0; i < frames; ++i) {
    pcm.push_back(static_cast<std::int16_t>(left));
    pcm.push_back(static_cast<std::int16_t>(right));
  }
  return pcm;
}
// A sample heard at full gain is the clip position itself: 100 means frame 100. The 16-bit cast
// keeps that true up to 32767, and the clips here have at most 20000 frames.
std::vector<std::int16_t> Count(int frames) {
  std::vector<std::int16_t> pcm;
  for (int i = 0; i < frames; ++i) pcm.insert(pcm.end(), 2, static_cast<std::int16_t>(i));
  return pcm;
}

std::vector<std::int16_t> Mix(SoundMixer& mixer, int frames) {
  // Filled with a nonzero value first, so a mixer that left the buffer untouched, or added to it,
  // would fail the silence checks.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 1234);
  mixer.Mix(out.data(), static_cast<std::size_t>(frames));
  return out;
}

int Peak(const std::vector<std::int16_t>& pcm) {
  int peak = 0;
  for (const std::int16_t s : pcm) peak = std::max(peak, std::abs(int{s}));
  return peak;
}

TEST(SoundMixer, NothingPlayingIsSilence) {
  SoundMixer mixer(kRate);
  const auto out = Mix(mixer, 3000);
  EXPECT_EQ(Peak(out), 0);
}

// The settings' volumes go in tens; each is the clip scaled, to the sample (50 % is half).
TEST(SoundMixer, AVoiceIsItsClipScaledByItsVolume) {
  const auto clip = Square(10000, 4410);
  for (int tens = 0; tens <= 10; ++tens) {
    SCOPED_TRACE(tens);
    const float volume = static_cast<float>(tens) / 10.0f;
    SoundMixer mixer(kRate);
    mixer.Play(0, clip, false, volume);
    const auto out = Mix(mixer, 4410);
    // At 30 % a clip sample of 10000 must come out as 3000. The ASSERT leaves the test at the
    // first wrong sample instead of reporting thousands.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], std::lround(clip[i] * volume)) << "sample " << i;
  }
  SoundMixer mixer(kRate);
  mixer.Play(3, clip, false, 0.5f);
  EXPECT_EQ(Peak(Mix(mixer, 100)), 5000);
  // The voice is not started again: the same clip, 100 frames in, drops from 5000 to 2000 in the
  // next mix.
  mixer.SetVolume(3, 0.2f);
  EXPECT_EQ(Peak(Mix(mixer, 100)), 2000) << "a new volume reaches what sounds now";
}

TEST(SoundMixer, VoicesAddUpExactlyUnderTheKnee) {
  SoundMixer mixer(kRate);
  // Left adds to 8000 + 9000 - 1000 = 16000 and right to -3000 - 4000 + 500 = -6500. Different
  // sums per channel would expose a swap.
  const auto a = Level(8000, -3000, 1000), b = Level(9000, -4000, 1000), c = Level(-1000, 500, 1000);
  mixer.Play(0, a, false, 1.0f);
  mixer.Play(1, b, false, 1.0f);
  mixer.PlayOneShot(c, 1.0f);
  const auto out = Mix(mixer, 1000);
  for (std::size_t f = 0; f < 1000; ++f) {
    ASSERT_EQ(out[2 * f], 16000);
    ASSERT_EQ(out[2 * f + 1], -6500);
  }
}

// However loud the voices and their volumes, what comes out is never clipped: under the
// ceiling, in the same sign, and louder in is never quieter out.
TEST(SoundMixer, TheLimiterHoldsLoudSumsUnderFullScaleAtEveryLevel) {
  // At full volume the peaks add to 20000 + 24000 + 2 * 30000 = 104000, over three times what 16
  // bits hold; at 10 % they add to 10400.
  const auto a = Square(20000, 8820), b = Square(24000, 8820), c = Square(30000, 8820);
  int last = 0;
  for (int tens = 1; tens <= 10; ++tens) {
    SCOPED_TRACE(tens);
    const float volume = static_cast<float>(tens) / 10.0f;
    SoundMixer mixer(kRate);
    mixer.Play(0, a, false, volume);
    mixer.Play(1, b, false, volume);
    mixer.PlayOneShot(c, volume);
    mixer.PlayOneShot(c, volume);
    const auto out = Mix(mixer, 8820);
    const int peak = Peak(out);
    EXPECT_LT(peak, kCeiling);
    EXPECT_GE(peak, last);
    last = peak;
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The volume is left out because it is positive and only the sign is compared. The one-shot
      // clip counts twice because it was started twice.
      const int in = a[i] + b[i] + 2 * c[i];
      ASSERT_TRUE(out[i] == 0 || (out[i] > 0) == (in > 0)) << "sample " << i;
    }
  }
  EXPECT_GT(last, kCeiling * 9 / 10) << "and loud stays loud";
}

// Music changes by a crossfade: the old track eases out as the new one eases in after a delay,
// both on the fade curve to the sample, and the old one ends with its fade.
TEST(SoundMixer, ACrossfadeFollowsTheFadeCurveToTheSample) {
  constexpr int kLevel = 10000;
  constexpr float kSeconds = 0.1f, kDelay = 0.05f;
  // 0.1 s is 4410 frames and 0.05 s is 2205, so the new track is at full gain from frame 6614 of
  // the mix.
  const int fade = static_cast<int>(std::lround(kSeconds * kRate));
  const int delay = static_cast<int>(std::lround(kDelay * kRate));
  // Each track has a channel to itself, so both gains can be read from one mix.
  const auto oldTrack = Level(kLevel, 0, 20000), newTrack = Level(0, kLevel, 20000);
  SoundMixer mixer(kRate);
  mixer.Play(0, oldTrack, true, 1.0f);
  Mix(mixer, 500);
  // A start of -1 means the gain the voice has now, here 1; in the pause test below the same value
  // starts from silence.
  mixer.Fade(0, -1.0f, 0.0f, kSeconds, 0.0f, SoundMixer::Ending::Stop);
  mixer.Play(1, newTrack, true, 1.0f);
  mixer.Fade(1, 0.0f, 1.0f, kSeconds, kDelay);
  const auto out = Mix(mixer, delay + fade + 1000);
  for (int f = 0; f < delay + fade + 1000; ++f) {
    SCOPED_TRACE(f);
    // A frame is heard at the gain reached by its end, hence f + 1: frame 0 is already 1/4410
    // along, and frame 4409 completes the fade.
    const float down = f < fade ? 1.0f - FadeCurve(static_cast<float>(f + 1) / fade) : 0.0f;
    const float up = f < delay ? 0.0f : f < delay + fade ? FadeCurve(static_cast<float>(f - delay + 1) / fade) : 1.0f;
    ASSERT_NEAR(out[static_cast<std::size_t>(2 * f)], kLevel * down, 1.0);
    ASSERT_NEAR(out[static_cast<std::size_t>(2 * f + 1)], kLevel * up, 1.0);
  }
  EXPECT_FALSE(mixer.Holds(0)) << "the old track stopped with its fade";
  EXPECT_TRUE(mixer.Holds(1));
}

// The game's pause holds each voice where it is, and it goes on from there.
TEST(SoundMixer, PauseHoldsThePosition) {
  SoundMixer mixer(kRate);
  const auto clip = Count(20000);
  mixer.Play(0, clip, false, 1.0f);
  Mix(mixer, 100);
  mixer.Pause(0);
  EXPECT_TRUE(mixer.Holds(0));
  EXPECT_TRUE(mixer.Paused(0));
  EXPECT_EQ(Peak(Mix(mixer, 5000)), 0) << "silent while paused";
  mixer.Resume(0);
  // The first mix played frames 0 to 99. The 5000 silent frames did not move the voice, so frame
  // 100 comes next.
  EXPECT_EQ(Mix(mixer, 1)[0], 100) << "on from where it stood";

  // A fade into a pause holds where the fade ended; resuming with a fade rises from there.
  mixer.Fade(0, -1.0f, 0.0f, 0.01f, 0.0f, SoundMixer::Ending::Pause);
  // 0.01 s is 441 frames, so this mix plays the fade exactly to its end, frames 101 to 541 of the
  // clip.
  Mix(mixer, 441);
  EXPECT_FALSE(mixer.Paused(0)) << "still heard to the end of its fade";
  // The pause takes effect in the mix after the fade. This frame does not advance the clip, which
  // stays at 542.
  Mix(mixer, 1);
  EXPECT_TRUE(mixer.Paused(0));
  mixer.Resume(0);
  mixer.Fade(0, -1.0f, 1.0f, 0.01f, 0.0f);
  const auto rise = Mix(mixer, 441);
  EXPECT_FALSE(mixer.Paused(0));
  EXPECT_EQ(rise[0], 0) << "from silence";
  // Index 880 is the left sample of frame 440, the last of the rise: 542 + 440 = 982.
  EXPECT_EQ(rise[880], 101 + 441 + 440) << "at full gain, one frame on per frame heard";
}

TEST(SoundMixer, LoopsWrapAndOneTimeClipsEnd) {
  SoundMixer mixer(kRate);
  const auto clip = Count(300);
  mixer.Play(0, clip, true, 1.0f);
  mixer.Play(1, clip, false, 1.0f);
  const auto out = Mix(mixer, 700);
  // The index picks the left sample of frame 299; the expected value is 299 from each of the two
  // voices.
  EXPECT_EQ(out[2 * 299], 2 * 299);
  EXPECT_EQ(out[2 * 300], 0) << "both back at the start, one of them ended";
  // With both voices still sounding this would be 2.
  EXPECT_EQ(out[2 * 301], 1);
  // The loop is in its third pass: 650 - 2 * 300 = 50.
  EXPECT_EQ(out[2 * 650], 50);
  EXPECT_TRUE(mixer.Holds(0));
  EXPECT_FALSE(mixer.Holds(1));
}

TEST(SoundMixer, OneShotsTakeFreeSlotsAndTheOldestGivesWay) {
  SoundMixer mixer(kRate);
  std::vector<std::vector<std::int16_t>> clips;
  // Clip i has level i, so the sum shows which one-shot is missing. At 5000 frames none ends by
  // itself during the few frames mixed.
  for (int i = 1; i <= SoundMixer::kOneShots + 2; ++i) clips.push_back(Level(i, i, 5000));
  int sum = 0;
  for (int i = 1; i <= SoundMixer::kOneShots; ++i) {
    mixer.PlayOneShot(clips[static_cast<std::size_t>(i - 1)], 1.0f);
    sum += i;
  }
  EXPECT_EQ(mixer.OneShotsSounding(), SoundMixer::kOneShots);
  EXPECT_EQ(Mix(mixer, 1)[0], sum);
  const auto loud = Level(100, 0, 5000);
  mixer.PlayOneShot(loud, 1.0f);
  EXPECT_EQ(mixer.OneShotsSounding(), SoundMixer::kOneShots);
  EXPECT_EQ(Mix(mixer, 1)[0], sum - 1 + 100) << "the first one gave way";
  EXPECT_FALSE(mixer.Holds(SoundMixer::kVoices)) << "one-shots are not the game's voices";
  // kVoices is one past the last voice index, and playing there must change nothing.
  mixer.Play(SoundMixer::kVoices, clips.back(), false, 1.0f);
  EXPECT_EQ(Mix(mixer, 1)[0], sum - 1 + 100) << "nor can a voice be played over them";
}

TEST(SoundMixer, AVoiceStopsWhenItsSamplesGo) {
  SoundMixer mixer(kRate);
  const auto clip = Level(1000, 1000, 5000);
  mixer.Play(2, clip, true, 1.0f);
  mixer.PlayOneShot(clip, 1.0f);
  const auto other = Level(7, 7, 5000);
  mixer.Play(3, other, true, 1.0f);
  // Voices are matched by the address of their samples, so one call ends both the loop and the
  // one-shot that read this clip.
  mixer.StopReading(clip.data());
  EXPECT_FALSE(mixer.Holds(2));
  EXPECT_EQ(mixer.OneShotsSounding(), 0);
  EXPECT_EQ(Mix(mixer, 1)[0], 7) << "the others play on";
}

}  // namespace
}  // namespace engine
