#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "alloc_counter.hpp"
#include "assets/sound_bank.hpp"
#include "engine/audio/sound_mixer.hpp"

// One buffer of the sound's callback (1024 frames, 23 ms) at its busiest: two music tracks in a
// crossfade and four effects over them, through the limiter. The sound's thread has 23 ms for
// it; nothing may be allocated there.
static void BM_MixBuffer(benchmark::State& state) {
  const game::SoundBank& sounds = game::SoundBank::Get();
  const auto oldTrack = sounds.Music(0), newTrack = sounds.Music(1);
  const char* effects[] = {"FX_Start", "FX_DoorOK", "FX_Reward", "FX_NewCharacter"};
  engine::SoundMixer mixer(44100);
  std::vector<std::int16_t> out(1024 * 2);
  std::size_t allocations = 0, buffers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (buffers % 40 == 0) {  // about once a second: the crossfade and the effects start again
      mixer.Play(0, oldTrack->Pcm(), true, 0.45f);
      mixer.Fade(0, -1.0f, 0.0f, 1.0f, 0.0f, engine::SoundMixer::Ending::Stop);
      mixer.Play(1, newTrack->Pcm(), true, 0.45f);
      mixer.Fade(1, 0.0f, 1.0f, 1.0f, 0.0f);
      for (const char* effect : effects) mixer.PlayOneShot(sounds.Effect(effect)->Pcm(), 0.8f);
    }
    state.ResumeTiming();
    const std::size_t before = bench::Allocations();
    mixer.Mix(out.data(), 1024);
    allocations += bench::Allocations() - before;
    ++buffers;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs/buffer"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(buffers));
  state.counters["cpu_s_per_sound_s"] = benchmark::Counter(static_cast<double>(buffers) * 1024.0 / 44100.0,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixBuffer)->Unit(benchmark::kMicrosecond);
