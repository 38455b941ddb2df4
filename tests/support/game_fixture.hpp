#pragma once
// Drives the real game headless: the loading scene, then the game scene, frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/sound_bank.hpp"
#include "core/global_vars.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/input_touch.hpp"
#include "gameplay/player.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "gameplay/presentation/color_manager.hpp"
#include "gameplay/presentation/highlight_manager.hpp"
#include "gameplay/shape_element.hpp"
#include "scenes/launch_services.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/game_data.hpp"
#include "support/headless_engine.hpp"
#include "support/loaded_state.hpp"
#include "support/trace_log.hpp"
#include "ui/autoplay_bot.hpp"
#include "ui/menu_driver.hpp"
#include "ui/ui_controller.hpp"

namespace gameplay_test {

using testing_support::TraceLog;

class GameFixture {
 public:
  explicit GameFixture(std::uint64_t seed = 1) {
    engine::Random::Seed(seed);
    game::RegisterScenes(h.engine().scenes());
  }
  ~GameFixture() {
    engine::Trace::SetListener(nullptr);
    engine::Log::SetListener(nullptr);
    game::AutoplayConfig::Reset();
  }

  void RecordTrace() { trace.Start(); }
  void RecordWarnings() {
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
  }

  // A launch as the loading scene leaves it (the state, the music player and the focus service,
  // all kept across scene loads; the embedded game data applied; the per-launch set-up run),
  // then the game scene's first frame. `beforeGame` runs just before the game scene is built.
  // The loading sequence itself (server files, banners) is not part of these tests.
  void Launch(const std::function<void(game::GlobalVars&)>& beforeGame = nullptr) {
    game::GlobalVars* g = testing_support::StateAsLoadingLeavesIt(h.world());
    ASSERT_NE(g, nullptr);
    if (beforeGame) beforeGame(*g);
    h.engine().scenes().RequestLoad(game::kGameSceneName);
    h.Frame();  // the game scene built and its first frame run: road builder, speed reset
    ASSERT_NE(gm(), nullptr) << "the game scene did not load";
  }

  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      h.Frame();
    }
    return done();
  }

  // Input for the next frame.
  void Tap() {
    h.platform().QueueInput([](engine::InputState& in) { in.mouseDown = true; });
  }
  void Press() {
    h.platform().QueueInput([](engine::InputState& in) { in.button0Down = true; });
  }
  void Back() {
    h.platform().QueueInput([](engine::InputState& in) { in.backDown = true; });
  }
  void TapFrame() {
    Tap();
    h.Frame();
  }

  // Presses the shown button of that object name as a player's pointer would (down in one
  // frame, up in the next), once a press can reach it: the menu flies in first.
  bool PressButton(const std::string& name, int maxFrames = 600) {
    for (int i = 0; i <= maxFrames; ++i) {
      if (const auto target = game::menu_driver::FindPressable(world(), name)) {
        const engine::Vec2 at = target->point;
        h.platform().QueueInput([at](engine::InputState& in) { game::menu_driver::PointerDown(in, at, false); });
        h.Frame();
        h.platform().QueueInput([at](engine::InputState& in) { game::menu_driver::PointerUp(in, at, false); });
        h.Frame();
        return true;
      }
      h.Frame();
    }
    return false;
  }

  // Starts a run of that difficulty as a player would: from the main menu with its button, or
  // from the results screen with replay (same difficulty) or by going back to the menu first.
  // Returns once the menu has flown off and the start drop has begun.
  void StartRun(game::Difficulties d = game::Difficulties::Normal) {
    auto dropping = std::make_shared<bool>(false);
    ui()->OnUIAnimOutEnd.Add([dropping] { *dropping = true; });
    const engine::GameObject* results = ui()->Screen(game::ScreenType::Results);
    if (results && results->activeSelf()) {
      if (state().Difficulty == d) {
        ASSERT_TRUE(PressButton("ResultsPlay")) << "no replay button to press";
      } else {
        ASSERT_TRUE(PressButton("ResultsClose")) << "no results close button to press";
      }
    }
    if (!ui()->runStarted()) {
      ASSERT_TRUE(PressButton(game::menu_driver::StartButtonFor(d))) << "no start button to press";
    }
    ASSERT_TRUE(RunUntil([&] { return *dropping; }, 300)) << "the menu did not fly off";
  }

  // A tap on the tutorial hint (a press and release on it).
  void TapTutorial() { ASSERT_TRUE(PressButton("Tutorial", 0)) << "the tutorial hint is not up"; }

  // Starts a run, lets the figure land, then taps the tutorial.
  void StartRunning(game::Difficulties d = game::Difficulties::Normal) {
    StartRun(d);
    ASSERT_TRUE(RunUntil([&] { return gm()->landed(); }, 300));
    TapTutorial();
    ASSERT_TRUE(gm()->running());
  }

  game::GameManager* gm() const { return world().FindObjectOfType<game::GameManager>(); }
  game::UIController* ui() const { return world().FindObjectOfType<game::UIController>(); }
  game::Player* player() const { return world().FindObjectOfType<game::Player>(); }
  engine::Camera* camera() const { return engine::Camera::main(); }
  std::vector<game::CubeElement*> blocks() const { return world().FindObjectsOfType<game::CubeElement>(); }
  engine::World& world() const { return const_cast<testing_support::HeadlessEngine&>(h).world(); }
  game::GlobalVars& state() const { return *game::GlobalVars::Instance(); }
  int sceneLoads() const { return static_cast<int>(trace.Of("scene").size()); }

  testing_support::HeadlessEngine h;
  TraceLog trace;
  std::vector<std::string> warnings;
};

}  // namespace gameplay_test
