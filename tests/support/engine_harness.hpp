#pragma once
#include <memory>

#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

// The real engine on the headless platform, with a settings store in a temporary folder (or in
// memory), and nothing of the game: what the engine's own tests stand on.
class EngineHarness {
 public:
  explicit EngineHarness(bool persistentStore = true);
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::HeadlessPlatform& platform() { return platform_; }
  engine::World& world() { return engine_->world(); }
  const TempDir& dataDir() const { return dir_; }

  void Frame() { engine_->RunFrame(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  // Runs frames until `seconds` of unscaled time have passed.
  void Seconds(double seconds);

 private:
  TempDir dir_;
  engine::HeadlessPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
