#include "engine/platform/sdl/sdl_audio_device.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/mapped_samples.hpp"
#include "support/pcm_file.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

AudioClip Square(const char* name, int rate, int channels, double seconds, std::int16_t amplitude) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = rate;
  clip.channels = channels;
  const int frames = static_cast<int>(rate * seconds);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      clip.samples.push_back((i / 50) % 2 ? amplitude : static_cast<std::int16_t>(-amplitude));
  return clip;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

using testing_support::ReadPcm;

struct Heard {
  int loudFrames = 0;  // stereo frames above the threshold
  int peak = 0;
  int level = 0;  // median loudness of those frames (resampling rings at the edges)
};

Heard Listen(const std::vector<std::int16_t>& pcm, int threshold) {
  Heard h;
  std::vector<int> loud;
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) {
    const int a = std::max(std::abs(int{pcm[i]}), std::abs(int{pcm[i + 1]}));
    h.peak = std::max(h.peak, a);
    if (a > threshold) loud.push_back(a);
  }
  h.loudFrames = static_cast<int>(loud.size());
  if (!loud.empty()) {
    std::nth_element(loud.begin(), loud.begin() + static_cast<std::ptrdiff_t>(loud.size() / 2), loud.end());
    h.level = loud[loud.size() / 2];
  }
  return h;
}

TEST(SdlAudioDevice, FallsBackToTheDummyDriverWhenTheDeviceFails) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  SdlAudioDevice device;
  EXPECT_TRUE(device.open());
  EXPECT_EQ(device.driver(), "dummy");
  // And it plays on, silently but for as long as the clip lasts.
  const AudioClip clip = Square("beep", 44100, 2, 0.05, 1000);
  const int voice = device.CreateVoice();
  device.Play(voice, clip, false, 1.0f);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_TRUE(WaitFor([&] { return !device.IsPlaying(voice); }, 3.0));
}

TEST(SdlAudioDevice, VoicesPlayPauseResumeStopAndLoop) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  SdlAudioDevice device;
  ASSERT_TRUE(device.open());
  const AudioClip shortClip = Square("short", 44100, 2, 0.05, 1000);

  // More voices than the mixer has channels at first: it makes room.
  std::vector<int> voices;
  for (int i = 0; i < 20; ++i) voices.push_back(device.CreateVoice());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(voices[static_cast<std::size_t>(i)], i);
  const int music = voices.back();

  device.Play(music, shortClip, true, 0.5f);
  EXPECT_TRUE(device.IsPlaying(music));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(device.IsPlaying(music)) << "a loop outlasts its clip";
  device.Pause(music);
  EXPECT_TRUE(device.IsPlaying(music)) << "paused counts as playing";
  device.Resume(music);
  EXPECT_TRUE(device.IsPlaying(music));
  device.Stop(music);
  EXPECT_FALSE(device.IsPlaying(music));

  // A paused one-time clip does not run out while paused.
  const int fx = voices.front();
  device.Play(fx, shortClip, false, 1.0f);
  device.Pause(fx);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_TRUE(device.IsPlaying(fx));
  device.Resume(fx);
  EXPECT_TRUE(WaitFor([&] { return !device.IsPlaying(fx); }, 3.0));

  // Released and unknown voices are ignored.
  device.ReleaseVoice(fx);
  device.Play(fx, shortClip, false, 1.0f);
  EXPECT_FALSE(device.IsPlaying(fx));
  device.Play(999, shortClip, false, 1.0f);
  EXPECT_FALSE(device.IsPlaying(999));
  EXPECT_FALSE(device.IsPlaying(-1));
  EXPECT_EQ(device.CreateVoice(), fx) << "a released voice is handed out again";

  // An empty clip plays nothing.
  AudioClip empty;
  device.Play(voices[1], empty, false, 1.0f);
  EXPECT_FALSE(device.IsPlaying(voices[1]));
  device.PlayOneShot(empty, 1.0f);
}

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.Set("SDL_AUDIODRIVER", "disk");
    env_.Set("SDL_DISKAUDIOFILE", (dir_.path() / "heard.raw").string());
  }
  std::vector<std::int16_t> Heard() { return ReadPcm(dir_.path() / "heard.raw"); }
  ScopedEnv env_;
  testing_support::TempDir dir_;
};

TEST_F(DiskAudio, AVoiceIsHeardAtItsVolumeForItsLength) {
  {
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    ASSERT_EQ(device.driver(), "disk");
    ASSERT_EQ(device.deviceRate(), 44100);
    const AudioClip clip = Square("tone", 44100, 2, 0.1, 10000);
    const int voice = device.CreateVoice();
    device.Play(voice, clip, false, 1.0f);
    ASSERT_TRUE(WaitFor([&] { return !device.IsPlaying(voice); }, 5.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the driver write out
  }
  const auto heard = Listen(Heard(), 100);
  EXPECT_EQ(heard.peak, 10000);
  EXPECT_EQ(heard.level, 10000);
  EXPECT_EQ(heard.loudFrames, 4410);
}

// The device is looked for on a thread of its own: music started before it is found sounds once
// it is, at its level; a one-shot from before is dropped.
TEST_F(DiskAudio, MusicStartedBeforeTheDeviceIsFoundSoundsOnceItIs) {
  {
    SdlAudioDevice device;  // not looking yet: the game starts it after its first frame
    const AudioClip music = Square("music", 44100, 2, 0.05, 8000);
    const int voice = device.CreateVoice();
    device.Play(voice, music, true, 1.0f);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.PlayOneShot(music, 1.0f);  // nothing to play it on yet: dropped
    device.StartLooking();
    device.WaitUntilReady();
    ASSERT_TRUE(device.open());
    EXPECT_TRUE(device.IsPlaying(voice)) << "the loop goes on on the device";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  const auto heard = Listen(Heard(), 100);
  EXPECT_EQ(heard.peak, 8000);
  EXPECT_GT(heard.loudFrames, 4410) << "longer than one pass of the clip";
}

// Fades heard through the disk driver: a square wave's every sample shows its gain. A marker
// one-shot, louder than the music, sounds the moment the music is started.
TEST_F(DiskAudio, FadesRiseAndFallSmoothlyOverTheirLengthAndEndInPauseOrStop) {
  constexpr std::int16_t kLevel = 10000, kMarker = 20000;
  constexpr float kIn = 0.2f, kDelay = 0.15f, kPause = 0.2f, kResume = 0.2f, kStop = 0.25f;
  {
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    const AudioClip music = Square("music", 44100, 2, 1.0, kLevel);
    const AudioClip marker = Square("marker", 44100, 2, 0.03, kMarker);
    const int voice = device.CreateVoice();
    auto waitPolling = [&](double seconds) {
      WaitFor(
          [&] {
            device.Poll();
            return false;
          },
          seconds);
    };
    device.PlayOneShot(marker, 1.0f);
    device.PlayFadingIn(voice, music, true, 1.0f, kIn, kDelay);
    EXPECT_TRUE(device.IsPlaying(voice)) << "playing from the start, silent as it is";
    waitPolling(0.7);
    device.FadeOutAndPause(voice, kPause);
    EXPECT_TRUE(device.IsPlaying(voice)) << "paused counts as playing";
    waitPolling(0.5);
    EXPECT_TRUE(device.MixerHolds(voice)) << "paused, not stopped, once faded";
    device.ResumeFadingIn(voice, kResume);
    waitPolling(0.6);
    device.FadeOutAndStop(voice, kStop);
    EXPECT_FALSE(device.IsPlaying(voice)) << "stopped as far as the game can tell";
    ASSERT_TRUE(WaitFor(
        [&] {
          device.Poll();
          return !device.MixerHolds(voice);
        },
        3.0))
        << "and halted once the fade has been heard";
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // let the driver write out
  }
  const std::vector<std::int16_t> pcm = Heard();
  std::vector<int> level;
  for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
    level.push_back(std::max(std::abs(int{pcm[i]}), std::abs(int{pcm[i + 1]})));
  // The first frame from `from` on that meets the condition.
  auto first = [&](std::size_t from, const std::function<bool(int)>& met) {
    while (from < level.size() && !met(level[from])) ++from;
    return from;
  };
  const double rate = 44100.0;
  const std::size_t marked = first(0, [](int l) { return l > kMarker - 1000; });
  ASSERT_LT(marked, level.size()) << "the marker is heard";
  const std::size_t afterMarker = first(marked, [](int l) { return l < kMarker - 1000; });
  // A fade heard between 1 % and 99 % of the level: the eased curve spends 88 % of its length
  // there.
  auto rise = [&](std::size_t from, std::size_t& end) {
    const std::size_t start = first(from, [](int l) { return l > kLevel / 100; });
    end = first(start, [](int l) { return l >= kLevel * 99 / 100; });
    return std::pair(start, static_cast<double>(end - start) / rate);
  };
  auto fall = [&](std::size_t from, std::size_t& end) {
    const std::size_t start = first(from, [](int l) { return l < kLevel * 99 / 100; });
    end = first(start, [](int l) { return l <= kLevel / 100; });
    return std::pair(start, static_cast<double>(end - start) / rate);
  };
  std::size_t at = 0;
  const auto [inStart, inSeconds] = rise(afterMarker, at);
  EXPECT_NEAR(static_cast<double>(inStart - marked) / rate, kDelay + 0.058 * kIn, 0.03) << "after its delay";
  EXPECT_NEAR(inSeconds, 0.884 * kIn, 0.03);
  const std::size_t full = at;
  EXPECT_EQ(level[full + 4410], kLevel) << "then at its level, untouched";
  const auto [pauseStart, pauseSeconds] = fall(full, at);
  EXPECT_NEAR(pauseSeconds, 0.884 * kPause, 0.03);
  const std::size_t paused = at;
  const auto [resumeStart, resumeSeconds] = rise(paused, at);
  EXPECT_GT(static_cast<double>(resumeStart - paused) / rate, 0.1) << "silent while paused";
  EXPECT_NEAR(resumeSeconds, 0.884 * kResume, 0.03);
  const auto [stopStart, stopSeconds] = fall(at, at);
  EXPECT_NEAR(stopSeconds, 0.884 * kStop, 0.03);
  EXPECT_EQ(first(at, [](int l) { return l > kLevel / 100; }), level.size()) << "silent once stopped";
  (void)pauseStart;
  (void)stopStart;
}

#if defined(__linux__)
// Music is read in place from the program's read-only pages: once it stops, none of them stay in
// the process's resident set (as it plays, those a second behind it go: how many pages one
// touch maps depends on the kernel's page cache, so the game's benchmark shows that part), and
// every sample is heard as it was.
TEST_F(DiskAudio, ALongBuiltInClipGivesItsPlayedPagesBack) {
  constexpr int kSeconds = 6;
  std::vector<std::int16_t> pattern(static_cast<std::size_t>(44100 * 2 * kSeconds));
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::int16_t>(i * 7 % 20000 - 10000);
  const testing_support::MappedSamples mapped(dir_.path() / "music.raw", pattern);
  ASSERT_EQ(mapped.samples().size(), pattern.size());
  const long page = sysconf(_SC_PAGESIZE) / 1024;
  {
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    AudioClip music;
    music.name = "music";
    music.builtIn = mapped.samples();
    const int voice = device.CreateVoice();
    device.Play(voice, music, false, 1.0f);
    ASSERT_TRUE(WaitFor(
        [&] {
          device.Poll();
          return !device.IsPlaying(voice);
        },
        kSeconds + 10.0));
    EXPECT_TRUE(WaitFor(
        [&] {
          device.Poll();
          return mapped.ResidentKib() <= page;
        },
        3.0))
        << "none of it once it has stopped, but for the last page, which it shares with what follows";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the driver write out
  }
  const std::vector<std::int16_t> pcm = Heard();
  std::size_t first = 0;
  while (first < pcm.size() && pcm[first] == 0) ++first;
  first -= first % 2;
  ASSERT_GE(pcm.size(), first + pattern.size());
  EXPECT_TRUE(std::equal(pattern.begin() + 1, pattern.end(), pcm.begin() + static_cast<std::ptrdiff_t>(first) + 1))
      << "heard sample for sample";
}
#endif

TEST_F(DiskAudio, AOneShotAtAnotherRateIsResampledAndScaled) {
  {
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    // Mono at half the device rate: the same duration once converted.
    const AudioClip clip = Square("click", 22050, 1, 0.1, 10000);
    device.PlayOneShot(clip, 0.5f);
    EXPECT_EQ(device.OneShotsSounding(), 1);
    ASSERT_TRUE(WaitFor([&] { return device.OneShotsSounding() == 0; }, 5.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the driver write out
  }
  const auto heard = Listen(Heard(), 2000);
  EXPECT_NEAR(heard.level, 5000, 250);
  EXPECT_NEAR(heard.loudFrames, 4410, 450);
}

}  // namespace
}  // namespace engine
