#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "alloc_counter.hpp"
#include "assets/sound_bank.hpp"
#include "core/global_vars.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/ui/event_system.hpp"
#include "gameplay/autoplay_bot.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "scenes/scene_catalog.hpp"
#include "scenes/launch_services.hpp"
#include "startup/game_data.hpp"

namespace {

// The game scene as the loading scene leaves it (state, music player and focus service kept
// across loads, the embedded game data in force), with the bot playing a Normal run that
// never misses, already running when measuring starts.
class RunningGame {
 public:
  RunningGame() : dir_(std::filesystem::temp_directory_path() / "shapegate-bench-game") {
    std::filesystem::remove_all(dir_);
    engine_ = std::make_unique<engine::Engine>(platform_, std::make_unique<engine::SettingsStore>(dir_));
    game::RegisterScenes(engine_->scenes());
    engine::World& world = engine_->world();
    game::GlobalVars* g = nullptr;
    {
      engine::World::Batch batch(world);
      g = &world.CreateObject("GlobalVars").AddComponent<game::GlobalVars>();
    }
    game::CreateLaunchServices(world);
    game::GameData::Apply(game::GameData::Embedded(), *g);
    g->IsLoading = game::LoadingState::LoadingDataFinished;
    g->SetData();
    g->IsLoading = game::LoadingState::StartMenus;
    game::AutoplayConfig::Reset();
    game::AutoplayConfig::enabled = true;
    game::AutoplayConfig::tutorialDelay = 3.0f;  // a full road ahead, as a player who reads the help
    engine_->scenes().RequestLoad(game::kGameSceneName);
    engine_->RunFrame();
    // Until the figure runs, then ten seconds more: past the first gates and speed steps.
    for (int i = 0; i < 100 * 60 && !Running(); ++i) engine_->RunFrame();
    const double until = engine_->time().unscaledTime + 10.0;
    while (engine_->time().unscaledTime < until) engine_->RunFrame();
  }
  ~RunningGame() {
    engine_.reset();
    game::AutoplayConfig::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  bool Running() const {
    const auto* gm = engine_->world().FindObjectOfType<game::GameManager>();
    return gm && gm->running();
  }
  engine::Engine& engine() { return *engine_; }
  engine::HeadlessPlatform& platform() { return platform_; }

 private:
  std::filesystem::path dir_;
  engine::HeadlessPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
};

// One frame of a running game scene on the headless platform: the bot taps, the figure steps,
// the road builder lays and retires blocks, gates are judged, the speed rules run. Counters:
// simulated seconds per wall second; heap allocations per frame, split into the frames that
// lay a new block (building its objects is the one expected source) and all the others.
void BM_GameSceneRunningFrame(benchmark::State& state) {
  RunningGame game;
  if (!game.Running()) {
    state.SkipWithError("the bot did not start a run");
    return;
  }
  engine::Engine& e = game.engine();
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
  state.counters["allocs/new_block"] = blockFrames ? static_cast<double>(blockAllocs) / static_cast<double>(blockFrames) : 0.0;
  state.counters["allocs/other_frame"] = static_cast<double>(otherAllocs) / others;
  state.counters["other_frames_allocating_%"] = 100.0 * static_cast<double>(otherFramesAllocating) / others;
}
BENCHMARK(BM_GameSceneRunningFrame)->MinTime(3.0);

}  // namespace
