// The game's sounds at the game's levels, heard through SDL's disk audio driver: a busy stretch
// of a run (music with effects piling up) never reaches full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "assets/sound_bank.hpp"
#include "engine/platform/sdl/sdl_audio_device.hpp"
#include "gameplay/presentation/mix_levels.hpp"
#include "support/pcm_file.hpp"
#include "support/temp_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;

using testing_support::ReadPcm;

struct Cue {
  double at;  // seconds into the stretch
  const char* effect;
};

// Every difficulty's music under a run's worth of effects at their worst: the start whoosh over
// the first gates, a reward and a new figure's fanfare on top, then the miss.
TEST(MixHeadroom, ABusyStretchNeverReachesFullScale) {
  const Cue cues[] = {{0.0, "FX_Start"},  {0.05, "FX_DoorOK"},       {0.3, "FX_DoorOK"}, {0.32, "FX_Reward"},
                      {0.4, "FX_Click"},  {0.45, "FX_NewCharacter"}, {0.6, "FX_DoorOK"}, {0.62, "FX_Start"},
                      {0.9, "FX_DoorOK"}, {1.0, "FX_DoorMiss"},      {1.05, "FX_Reward"}};
  const game::SoundBank& sounds = game::SoundBank::Get();
  for (int track = 0; track < sounds.MusicCount(); ++track) {
    SCOPED_TRACE(track);
    testing_support::TempDir dir;
    const auto heardFile = dir.path() / "heard.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heardFile.string().c_str(), 1);
    const auto music = sounds.Music(track);
    {
      engine::SdlAudioDevice device;
      ASSERT_EQ(device.driver(), "disk");
      const int voice = device.CreateVoice();
      device.Play(voice, *music, true, game::mix_levels::kMusic);
      const auto start = Clock::now();
      for (const Cue& cue : cues) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(cue.at));
        device.PlayOneShot(*sounds.Effect(cue.effect), game::mix_levels::kEffects);
      }
      std::this_thread::sleep_until(start + std::chrono::milliseconds(2200));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    const std::vector<std::int16_t> pcm = ReadPcm(heardFile);
    ASSERT_GT(pcm.size(), 44100u * 2) << "at least a second was heard";
    int peak = 0, fullScale = 0;
    double sumSq = 0.0;
    for (const std::int16_t s : pcm) {
      const int a = std::abs(int{s});
      peak = std::max(peak, a);
      fullScale += a >= 32767;
      sumSq += static_cast<double>(s) * s;
    }
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    const double rmsDb = 20.0 * std::log10(std::sqrt(sumSq / static_cast<double>(pcm.size())) / 32768.0 + 1e-12);
    RecordProperty("peak_dbfs_track_" + std::to_string(track), std::to_string(peakDb));
    EXPECT_EQ(fullScale, 0);
    EXPECT_LT(peakDb, -1.0) << "peaks stay under -1 dBFS";
    EXPECT_GT(rmsDb, -30.0) << "and the stretch is still heard, not limited away";
  }
}

}  // namespace
