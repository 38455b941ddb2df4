#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "core/build_settings.hpp"
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "engine/platform/sdl/picture_decoder.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/world.hpp"
#include "scenes/loading_scene.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/load_screen_controller.hpp"
#include "startup/server_controller.hpp"
#include "support/headless_engine.hpp"
#include "support/telemetry_world.hpp"
#include "ui/banner_controller.hpp"

namespace startup_test {

// A launch of the real loading scene on the headless engine, talking to real servers. The game
// scene is a stand-in, so that these tests see the loading sequence alone.
class Launch {
 public:
  Launch() {
    h_ = std::make_unique<testing_support::HeadlessEngine>();
    h_->platform().decoder = [](std::span<const std::uint8_t> bytes) { return engine::DecodePicture(bytes); };
    auto& scenes = h_->engine().scenes();
    scenes.Register(game::kLoadingSceneName, game::BuildLoadingScene);
    scenes.Register(game::kGameSceneName, [this](engine::World& w) {
      w.CreateObject("GameSceneStandIn");
      if (gameScene) gameScene(w);
    });
    h_->engine().onSceneLoaded = [this](const std::string& name, int) { lastScene = name; };
  }
  ~Launch() {
    h_.reset();  // resets the launch state
  }

  // Settings and scene values first, then Start().
  void Setting(const std::string& name, const std::string& value) { game::BuildSettings::Get().Set(name, value); }
  void SceneValue(const std::string& name, const std::string& value) { game::SceneValues::Set(name, value); }
  void Start() { h_->engine().scenes().RequestLoad(0); }

  void Frame() { h_->Frame(); }
  // Runs frames until `done` holds, for at most `seconds` of real time (servers answer in
  // real time). False on time-out.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      h_->Frame();
    }
    return true;
  }
  bool RunUntilState(game::LoadingState state, double seconds = 20) {
    return RunUntil([&] { return g() && g()->IsLoading == state; }, seconds);
  }

  game::GlobalVars* g() const { return game::GlobalVars::Instance(); }
  game::LoadScreenController* controller() const { return h_->world().FindObjectOfType<game::LoadScreenController>(); }
  engine::Engine& engine() { return h_->engine(); }
  engine::HeadlessPlatform& platform() { return h_->platform(); }
  engine::World& world() { return h_->world(); }

  std::string lastScene;
  // What a test puts into the stand-in game scene, at each load of it.
  std::function<void(engine::World&)> gameScene;

 private:
  std::unique_ptr<testing_support::HeadlessEngine> h_;
};

}  // namespace startup_test
