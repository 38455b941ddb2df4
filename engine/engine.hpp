#pragma once
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_map.hpp"
#include "engine/input/input_state.hpp"
#include "engine/physics/trigger_system.hpp"
#include "engine/platform/platform.hpp"
#include "engine/routine/routines.hpp"
#include "engine/scene/scenes.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/time/game_clock.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

// A service polled once per frame before the components update (the web client, the
// interface's event system, analytics sending).
class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void OnFrame() = 0;
};

// One running game: the platform, the world and the services every component reaches
// through Engine::Current(). Exactly one exists at a time.
class Engine {
 public:
  Engine(Platform& platform, std::unique_ptr<SettingsStore> store);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Asked many times a frame, so kept inline.
  static Engine& Current() {
    assert(current_);
    return *current_;
  }
  static bool Exists() { return current_ != nullptr; }

  Platform& platform() { return platform_; }
  AudioDevice& audio() { return platform_.Audio(); }
  World& world() { return world_; }
  GameClock& time() { return clock_; }
  Tweens& tweens() { return tweens_; }
  Routines& routines() { return routines_; }
  Scenes& scenes() { return scenes_; }
  // The frame's raw input, as the platform (or a script, or a driver) wrote it.
  InputState& input() { return input_; }
  // The frame's actions, made from the raw input once the frame services have run; what every
  // component reads. Its bindings are where the controls are set.
  InputMap& actions() { return actions_; }
  SettingsStore& store() { return *store_; }
  // Reads the settings store from its folder again, as the next launch would (tests, tools);
  // `whileClosed` runs between the old store's close and the new one's open. References to
  // the old store are spent.
  void ReopenStore(const std::function<void()>& whileClosed = nullptr);
  TriggerSystem& triggers() { return triggers_; }

  void AddService(FrameService* service);
  void RemoveService(FrameService* service);

  // One frame: pace, input, scene load, starts, services, actions, updates, routines, tweens,
  // triggers, removals, drawing.
  void RunFrame();
  // `steps` steps of one period of game time each, at once and none of them drawn (input read in
  // the first only): a session brought on to a later moment, as fixed steps would play it.
  void RunUndrawnSteps(int steps);
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_ || input_.quitRequested; }

  // Runs when a scene has finished loading (the runner traces it).
  std::function<void(const std::string& name, int index)> onSceneLoaded;
  // Runs once a frame when the frame's input is complete (the platform's and the frame
  // services', such as the autoplay bot's) and before any component reads it: where a
  // recorder takes the input down or a replay puts it back.
  std::function<void(InputState& input)> onInputReady;

 private:
  void ApplySceneLoad(int index);
  void Step(double delta, bool pollInput, bool hurried, bool drawn);

  static inline Engine* current_ = nullptr;
  Platform& platform_;
  std::unique_ptr<SettingsStore> store_;
  GameClock clock_;
  World world_;
  Tweens tweens_;
  Routines routines_{clock_};
  Scenes scenes_;
  InputState input_;
  InputMap actions_;
  TriggerSystem triggers_;
  std::vector<FrameService*> services_;
  bool quit_ = false;
  // Real time of the last frame drawn; a hurried frame within a period of it is not drawn.
  double lastDrawnAt_ = -1.0;
  // Frames land a little either side of their period.
  static constexpr double kDrawSlack = 0.001;
  // Fixed steps: real time owed to the game clock (negative: ahead of it), and how many steps
  // one frame may catch up at most.
  double owed_ = 0.0;
  static constexpr int kMostCatchUpSteps = 4;
};

}  // namespace engine
