#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.hpp"
#include "engine/scene/world.hpp"
#include "headless_game.hpp"
#include "ui/ui_controller.hpp"
#include "util/util.hpp"

namespace {

enum class MenuScreen : int { Main = 0, Settings = 1, Results = 2 };

// One frame of the game scene waiting on a menu, once warm: the menu has flown in, the road
// builder has laid its eleven blocks, every label has been written once. arg 0: the main
// menu; 1: the settings screen open over it; 2: the results screen after a run. Counters:
// heap allocations per frame and the share of frames that allocate at all.
void BM_MenuFrameWarm(benchmark::State& state) {
  const auto screen = static_cast<MenuScreen>(state.range(0));
  bench::HeadlessGame game("shapegate-bench-menu",
                           [screen] { game::Util::ShowResults = screen == MenuScreen::Results; });
  game::UIController* ui = game.Find<game::UIController>();
  if (!ui) {
    state.SkipWithError("no screen controller in the game scene");
    return;
  }
  if (screen == MenuScreen::Settings) ui->OnClickSettings();
  game.RunFor(15.0);
  std::size_t allocs = 0, framesAllocating = 0;
  for (auto _ : state) {
    const std::size_t before = bench::Allocations();
    game.Frame();
    const std::size_t n = bench::Allocations() - before;
    allocs += n;
    if (n) ++framesAllocating;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
  state.counters["frames_allocating_%"] = 100.0 * static_cast<double>(framesAllocating) / n;
}
BENCHMARK(BM_MenuFrameWarm)->ArgName("screen")->Arg(0)->Arg(1)->Arg(2)->MinTime(1.0);

// The reload after a run: the old game scene goes, the new one is built and its first frame
// brings the results screen up (the results-banner count is saved to disk in it, as every
// results screen does). disk:1 keeps the settings store in its file, which syncs to disk on
// every save; disk:0 in memory, which leaves the reload's own work. Counter: heap allocations
// per reload.
void BM_SceneReloadWithResults(benchmark::State& state) {
  bench::HeadlessGame game(state.range(0) ? "shapegate-bench-reload" : "");
  game.RunFor(2.0);
  engine::Engine& e = game.engine();
  std::size_t allocs = 0;
  bool results = true;
  for (auto _ : state) {
    game::Util::ShowResults = true;
    e.scenes().RequestLoad(game::kGameSceneName);
    const std::size_t before = bench::Allocations();
    game.Frame();
    allocs += bench::Allocations() - before;
    state.PauseTiming();
    const game::UIController* ui = game.Find<game::UIController>();
    const engine::GameObject* shown = ui ? ui->Screen(game::ScreenType::Results) : nullptr;
    results = results && shown && shown->activeSelf();
    state.ResumeTiming();
  }
  if (!results) state.SkipWithError("a reload did not bring the results screen up");
  state.counters["allocs/reload"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneReloadWithResults)->ArgName("disk")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
