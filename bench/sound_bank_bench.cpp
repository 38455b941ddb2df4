/*
 * Times the making of the game's sounds at three grains: the whole bank at once, the nine clips in
 * sequence on one thread, and each track or effect alone, so a slow bank can be traced to the clip
 * behind it.
 */
#include <benchmark/benchmark.h>

#include "assets/music_tracks.hpp"
#include "assets/sound_bank.hpp"
#include "assets/sound_effects.hpp"

// The whole bank from scratch, every clip side by side, as the build makes it for the game.
static void BM_SoundBankSynthesize(benchmark::State& state) {
  for (auto _ : state) {
    const auto bank = game::SoundBank::Synthesize();
    benchmark::DoNotOptimize(bank->MusicCount());
  }
}
// Wall time is reported because the library's default CPU time covers only the main thread and
// would leave out work done on others.
BENCHMARK(BM_SoundBankSynthesize)->Unit(benchmark::kMillisecond)->UseRealTime();

// All nine clips one after another on a single thread: the cost on a one-core device.
static void BM_SoundBankSynthesizeSerial(benchmark::State& state) {
  using Maker = engine::AudioClip (*)();
  const Maker makers[] = {&game::music::Easy,     &game::music::Extreme,        &game::music::Normal,
                          &game::effects::Start,  &game::effects::DoorOk,       &game::effects::DoorMiss,
                          &game::effects::Reward, &game::effects::NewCharacter, &game::effects::Click};
  for (auto _ : state) {
    for (Maker make : makers) {
      // The clip is local to the loop body, so freeing it is timed along with making it.
      engine::AudioClip clip = make();
      benchmark::DoNotOptimize(clip.samples.data());
    }
  }
}
BENCHMARK(BM_SoundBankSynthesizeSerial)->Unit(benchmark::kMillisecond);

// One music track per run, picked by the argument: 0 Easy, 1 Extreme, 2 Normal.
static void BM_MusicTrack(benchmark::State& state) {
  using Maker = engine::AudioClip (*)();
  const Maker makers[] = {&game::music::Easy, &game::music::Extreme, &game::music::Normal};
  const Maker make = makers[state.range(0)];
  for (auto _ : state) {
    engine::AudioClip clip = make();
    benchmark::DoNotOptimize(clip.samples.data());
  }
}
// DenseRange includes both ends, so 0 to 2 fits the three makers; the index is unchecked, so a
// change to the table must change the range too.
BENCHMARK(BM_MusicTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One effect per run, the argument being its place in the table: 3 times Reward, for example.
static void BM_Effect(benchmark::State& state) {
  using Maker = engine::AudioClip (*)();
  const Maker makers[] = {&game::effects::Start,  &game::effects::DoorOk,       &game::effects::DoorMiss,
                          &game::effects::Reward, &game::effects::NewCharacter, &game::effects::Click};
  const Maker make = makers[state.range(0)];
  for (auto _ : state) {
    engine::AudioClip clip = make();
    benchmark::DoNotOptimize(clip.samples.data());
  }
}
BENCHMARK(BM_Effect)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
