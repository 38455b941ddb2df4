#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "headless_game.hpp"
#include "support/locking_process.hpp"
#include "ui/autoplay_bot.hpp"

namespace {

// The worst frame of a game over and the results screen after it, while another program holds
// the settings file's write lock (locked:1) or not (locked:0): the run's end, the score, the
// results banner's count and the board are all saved in those frames, on the store's writer
// thread, so no frame waits for the lock. The bot misses the first gate of every run and plays
// again from the results screen. Time: the worst frame of each game over.
void BM_GameOverWorstFrameWithWriteLock(benchmark::State& state) {
  bench::HeadlessGame game("shapegate-bench-lock", [] {
    game::AutoplayConfig::enabled = true;
    game::AutoplayConfig::missRate = 1.0f;
  });
  std::unique_ptr<testing_support::LockingProcess> lock;
  if (state.range(0)) {
    lock = std::make_unique<testing_support::LockingProcess>(game.folder() / "settings.db",
                                                             testing_support::LockingProcess::Kind::Write);
    if (!lock->holding()) {
      state.SkipWithError("could not hold the settings file locked");
      return;
    }
  }
  engine::Engine& e = game.engine();
  int loads = 0;
  e.onSceneLoaded = [&loads](const std::string&, int) { ++loads; };
  double worst = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    double frameWorst = 0;
    const auto timed = [&] {
      const auto t0 = Clock::now();
      game.Frame();
      frameWorst = std::max(frameWorst, std::chrono::duration<double>(Clock::now() - t0).count());
    };
    // Up to the reload after the game over, then the results screen's first second.
    const int target = loads + 1;
    for (int i = 0; i < 100000 && loads < target; ++i) timed();
    for (int i = 0; i < 100; ++i) timed();
    state.SetIterationTime(frameWorst);
    worst = std::max(worst, frameWorst);
  }
  state.counters["worst_frame_ms"] = worst * 1000.0;
}
BENCHMARK(BM_GameOverWorstFrameWithWriteLock)
    ->ArgName("locked")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
