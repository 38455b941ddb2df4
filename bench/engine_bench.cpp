#include <benchmark/benchmark.h>

#include <filesystem>

#include "alloc_counter.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "headless_game.hpp"

namespace {

// A component doing a little work every frame, like the game's own.
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override {
    angle += 1.0f;
    gameObject().SetLocalEulerAngles({0, angle, 0});
  }
};

// One engine frame with 100 objects, 50 of them spinning and 50 running tweens (yo-yo loops).
void BM_EngineFrame100Objects50Tweens(benchmark::State& state) {
  engine::HeadlessPlatform platform;
  engine::Engine e(platform, nullptr);
  e.time().targetFrameRate = 100;
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < 100; ++i) {
    auto& o = e.world().CreateObject("o" + std::to_string(i));
    o.AddComponent<engine::MeshRenderer>();
    if (i % 2) o.AddComponent<Spinner>();
    objects.push_back(&o);
  }
  for (int i = 0; i < 50; ++i)
    e.tweens().Move(*objects[static_cast<std::size_t>(i)], {1, 2, 3}, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  for (int i = 0; i < 10; ++i) e.RunFrame();  // warm
  const std::size_t before = bench::Allocations();
  for (auto _ : state) e.RunFrame();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineFrame100Objects50Tweens);

// One save of 20 keys to the real store (WAL, synchronous=FULL), waited for to the disk.
void BM_SettingsSave20Keys(benchmark::State& state) {
  const auto dir = bench::ProcessFolder("shapegate-bench-store");
  std::filesystem::remove_all(dir);
  {
    engine::SettingsStore store(dir);
    int gen = 0;
    for (auto _ : state) {
      ++gen;
      for (int k = 0; k < 20; ++k) store.SetInt("key" + std::to_string(k), gen + k);
      benchmark::DoNotOptimize(store.SaveNow());
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsSave20Keys)->Unit(benchmark::kMillisecond);

}  // namespace
