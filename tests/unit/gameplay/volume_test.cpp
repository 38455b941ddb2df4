// The music and effects volumes, heard: the real audio manager playing the game's sounds through
// SDL's disk audio driver, which writes the mixed output to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "assets/sound_bank.hpp"
#include "core/player_preferences.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/platform/sdl/sdl_audio_device.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "support/headless_engine.hpp"
#include "support/pcm_file.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::PlayerPreferences;
constexpr int kRate = 44100 * 2;  // samples a second, both channels

struct Heard {
  std::vector<std::int16_t> pcm;
  // What was heard from the first sound on. The driver writes from the moment the device opens,
  // and the engine the test builds after that takes longer on a busy machine, so the music
  // starts a varying stretch into the file; measuring from its start compares like with like.
  Heard FromFirstSound() const {
    const auto first = std::find_if(pcm.begin(), pcm.end(), [](std::int16_t s) { return s != 0; });
    return {{first - (first - pcm.begin()) % 2, pcm.end()}};
  }
  double Seconds() const { return static_cast<double>(pcm.size()) / kRate; }
  // Root mean square and peak over [from, to) seconds.
  double Rms(double from, double to) const {
    const auto [a, b] = Range(from, to);
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
  }
  int Peak(double from, double to) const {
    const auto [a, b] = Range(from, to);
    int peak = 0;
    for (std::size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(int{pcm[i]}));
    return peak;
  }
  std::pair<std::size_t, std::size_t> Range(double from, double to) const {
    const auto at = [&](double s) {
      return std::min(pcm.size(), static_cast<std::size_t>(s * kRate) & ~std::size_t{1});
    };
    return {at(from), at(to)};
  }
};

// What the disk driver has written so far. It writes in real time, but on a busy machine its
// thread runs late, so the tests wait for sound written, not for time passed.
struct Ears {
  std::filesystem::path file;
  // Waits until `seconds` more of sound are in the file than when called (within a generous bound).
  void Hear(double seconds) const {
    const std::uintmax_t want = Written() + static_cast<std::uintmax_t>(seconds * kRate) * 2;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Written() < want && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::uintmax_t Written() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
  }
};

// Plays `act` on a headless launch whose sound goes through the disk driver; returns what was heard.
template <class Act>
Heard Listen(Act act) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "heard.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
  {
    engine::SdlAudioDevice device;
    device.WaitUntilReady();
    EXPECT_EQ(device.driver(), "disk");
    testing_support::HeadlessEngine h;
    h.platform().audioDevice = &device;
    auto& o = h.world().CreateObject("AudioManager");
    auto& audio = o.AddComponent<game::AudioManager>();
    audio.Music = &game::SoundBank::Get();
    auto& click = o.AddComponent<engine::AudioSource>();
    audio.audioSource = &click;
    audio.FX_Click = game::SoundBank::Get().Effect("FX_Click");
    h.Frame();
    act(h, audio, Ears{file});
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  return {testing_support::ReadPcm(file)};
}

// Music started from silence rises first; the levels are measured once it has.
constexpr double kRisen = game::AudioManager::kRiseFromSilence;

TEST(Volume, TheMusicLevelFollowsTheVolumeAndNoneIsSilent) {
  const int volumes[] = {100, 70, 40, 10, 0};
  std::vector<double> rms;
  for (int v : volumes) {
    SCOPED_TRACE(v);
    const Heard heard = Listen([v](auto& h, game::AudioManager& audio, const Ears& ears) {
      PlayerPreferences::SetMusicVolume(v);
      audio.PlayMusic(2, true);
      h.Frame();
      ears.Hear(kRisen + 0.7);
    });
    if (v == 0) {
      EXPECT_EQ(heard.Peak(0.0, heard.Seconds()), 0) << "0 % is silent";
      rms.push_back(0.0);
      continue;
    }
    const Heard music = heard.FromFirstSound();
    ASSERT_GT(music.pcm.size(), static_cast<std::size_t>((kRisen + 0.6) * kRate));
    rms.push_back(music.Rms(kRisen + 0.1, kRisen + 0.6));
  }
  ASSERT_GT(rms[0], 300.0) << "full volume is heard";
  for (std::size_t i = 1; i < rms.size(); ++i) {
    EXPECT_LT(rms[i], rms[i - 1]) << volumes[i] << " % is quieter than " << volumes[i - 1] << " %";
    // The same stretch of music, scaled: the level is the volume's gain of the full one (the
    // mixer scales every sample by it), within a tenth and a 58th of the music's full level.
    if (volumes[i] > 0) {
      const double gain = PlayerPreferences::Gain(volumes[i]);
      EXPECT_NEAR(rms[i] / rms[0], gain, 0.1 * gain + 1.0 / 58.0);
    }
  }
}

TEST(Volume, AChangeReachesTheMusicPlayingNow) {
  const Heard heard = Listen([](auto& h, game::AudioManager& audio, const Ears& ears) {
    audio.PlayMusic(2, true);
    h.Frame();
    ears.Hear(kRisen + 0.5);
    PlayerPreferences::SetMusicVolume(0);
    h.Frame();  // the manager hears the change
    ears.Hear(0.9);
  });
  const Heard music = heard.FromFirstSound();
  EXPECT_GT(music.Rms(kRisen + 0.1, kRisen + 0.45), 300.0);
  // The end of what was heard, well after the change (the driver writes in real time, so the
  // file's last stretch is the last moments).
  const double heardSeconds = music.Seconds();
  ASSERT_GT(heardSeconds, 1.0);
  EXPECT_EQ(music.Peak(heardSeconds - 0.35, heardSeconds), 0) << "the music went quiet";
}

TEST(Volume, TheClickPlaysAtTheEffectsVolume) {
  const std::pair<int, bool> cases[] = {{100, true}, {30, true}, {0, false}};
  for (const auto& [volume, heardIt] : cases) {
    SCOPED_TRACE(volume);
    const Heard heard = Listen([volume](auto& h, game::AudioManager& audio, const Ears& ears) {
      PlayerPreferences::SetEffectsVolume(volume);
      h.Frame();
      audio.PlaySoundFX_Click();
      ears.Hear(0.5);
    });
    if (heardIt) {
      EXPECT_GT(heard.FromFirstSound().Peak(0.0, 0.5), 100);
    } else {
      EXPECT_EQ(heard.Peak(0.0, heard.Seconds()), 0);
    }
  }
}

TEST(Volume, StepsOfTenHeldToTheRange) {
  EXPECT_EQ(PlayerPreferences::StepVolume(100, +1), 100);
  EXPECT_EQ(PlayerPreferences::StepVolume(0, -1), 0);
  EXPECT_EQ(PlayerPreferences::StepVolume(50, -1), 40);
  EXPECT_EQ(PlayerPreferences::StepVolume(90, +1), 100);
  testing_support::HeadlessEngine h;
  const std::pair<int, int> held[] = {{-20, 0}, {0, 0}, {34, 30}, {35, 40}, {100, 100}, {250, 100}};
  for (auto [given, kept] : held) {
    PlayerPreferences::SetMusicVolume(given);
    EXPECT_EQ(PlayerPreferences::MusicVolume(), kept) << given;
    EXPECT_EQ(h.engine().store().GetInt("musicVolume", -1), kept) << given;
  }
  EXPECT_FLOAT_EQ(PlayerPreferences::Gain(100), 1.0f);
  EXPECT_FLOAT_EQ(PlayerPreferences::Gain(0), 0.0f);
}

}  // namespace
