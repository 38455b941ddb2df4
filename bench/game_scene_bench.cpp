#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "alloc_counter.hpp"
#include "gameplay/game_manager.hpp"
#include "headless_game.hpp"

namespace {

// The game scene with the bot playing a Normal run that never misses, already running when
// measuring starts.
class RunningGame {
 public:
  RunningGame()
      : game_("shapegate-bench-game", [] {
          game::AutoplayConfig::enabled = true;
          game::AutoplayConfig::tutorialDelay = 3.0f;  // a full road ahead, as a player who reads the help
        }) {
    // Until the figure runs, then ten seconds more: past the first gates and speed steps.
    for (int i = 0; i < 100 * 60 && !Running(); ++i) game_.engine().RunFrame();
    game_.RunFor(10.0);
  }

  bool Running() const {
    const auto* gm = game_.Find<game::GameManager>();
    return gm && gm->running();
  }
  engine::Engine& engine() { return game_.engine(); }
  engine::HeadlessPlatform& platform() { return game_.platform(); }

 private:
  bench::HeadlessGame game_;
};

// One frame of a running game scene on the headless platform: the bot taps, the figure steps,
// the road builder lays and retires blocks, gates are judged, the speed rules run. Counters:
// simulated seconds per wall second; heap allocations per frame, split into the frames that
// lay a new block (building its objects is the one expected source) and all the others.
// With menus:0 the interface canvas (the main menu parked off screen, the hidden screens, the
// score plate) is switched off, so the two runs show what the screens add to a run frame.
void BM_GameSceneRunningFrame(benchmark::State& state) {
  RunningGame game;
  if (!game.Running()) {
    state.SkipWithError("the bot did not start a run");
    return;
  }
  engine::Engine& e = game.engine();
  if (state.range(0) == 0)
    if (engine::GameObject* canvas = e.world().Find("Canvas")) canvas->SetActive(false);
  const game::GameManager* gm = e.world().FindObjectOfType<game::GameManager>();
  const double simStart = e.time().unscaledTime;
  std::size_t blockFrames = 0, blockAllocs = 0, otherAllocs = 0, otherFramesAllocating = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const int laid = gm->x + gm->z;
    const std::size_t before = bench::Allocations();
    e.RunFrame();
    game.platform().recorder().ClearEvents();  // the headless platform's sound log, not the game's
    const std::size_t allocs = bench::Allocations() - before;
    if (gm->x + gm->z != laid) {
      ++blockFrames;
      blockAllocs += allocs;
    } else {
      otherAllocs += allocs;
      if (allocs) ++otherFramesAllocating;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const auto n = static_cast<double>(state.iterations());
  if (!game.Running()) state.SkipWithError("the run ended while measuring");
  const double others = std::max(1.0, n - static_cast<double>(blockFrames));
  state.counters["sim_x_realtime"] = wall > 0 ? (e.time().unscaledTime - simStart) / wall : 0.0;
  state.counters["allocs/frame"] = static_cast<double>(blockAllocs + otherAllocs) / n;
  state.counters["allocs/new_block"] =
      blockFrames ? static_cast<double>(blockAllocs) / static_cast<double>(blockFrames) : 0.0;
  state.counters["allocs/other_frame"] = static_cast<double>(otherAllocs) / others;
  state.counters["other_frames_allocating_%"] = 100.0 * static_cast<double>(otherFramesAllocating) / others;
}
BENCHMARK(BM_GameSceneRunningFrame)->ArgName("menus")->Arg(1)->Arg(0)->MinTime(3.0);

}  // namespace
