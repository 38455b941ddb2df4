/*
 * Plays by writing taps into the engine's input for the current frame. Update goes by the run
 * starter's phase: it taps through the menu and the tutorial, and during a run it finds the first
 * open gate ahead, settles which shape to show there, and taps once per frame until the player's
 * shape matches. Settings and random draws come from AutoplayConfig.
 */
#include "gameplay/autoplay_bot.hpp"

#include "engine/engine.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player.hpp"
#include "gameplay/run_starter.hpp"

namespace game {

void AutoplayBot::Awake() {
  auto& world = gameObject().world();
  gameManager_ = world.FindObjectOfType<GameManager>();
  runStarter_ = world.FindObjectOfType<RunStarter>();
}

void AutoplayBot::Tap() {
  auto& e = engine::Engine::Current();
  engine::InputState& in = e.input();
  if (e.platform().IsMobile()) {
    engine::Touch t;
    t.fingerId = 1;
    t.phase = engine::TouchPhase::Began;
    t.position = e.platform().DisplaySize() * 0.5f;
    // The first touch of the list is the one that counts.
    if (in.touchCount < engine::InputState::kMaxTouches) {
      for (std::size_t i = in.touchCount; i > 0; --i) in.touches[i] = in.touches[i - 1];
      in.touches[0] = t;
      ++in.touchCount;
    }
  } else {
    in.mouseDown = true;
  }
  ++taps_;
}

void AutoplayBot::Update() {
  if (!AutoplayConfig::enabled || !gameManager_ || !runStarter_ || !gameManager_->player) return;
  switch (runStarter_->phase()) {
    case RunStarter::Phase::Menu:
      // Set before the tap, so that the run started by it has the configured difficulty.
      runStarter_->startDifficulty = AutoplayConfig::difficulty;
      Tap();
      return;
    case RunStarter::Phase::WaitingForTap: {
      const double now = engine::Engine::Current().time().time;
      // A negative value means the wait has not begun; the first frame in this phase starts it.
      if (waitingSince_ < 0.0) waitingSince_ = now;
      if (now - waitingSince_ + 1e-9 >= AutoplayConfig::tutorialDelay) Tap();
      return;
    }
    case RunStarter::Phase::Dropping:
    case RunStarter::Phase::Over: return;
    case RunStarter::Phase::Running: break;
  }
  if (gameManager_->gameOver()) return;
  // The next gate not yet judged.
  const CubeElement* gate = nullptr;
  for (const CubeElement* b : gameManager_->nextTargets)
    if (b->IsOpenGate()) {
      gate = b;
      break;
    }
  auto wrongShape = [](SHAPE right) {
    // A step of 1 or 2 modulo 3 cannot land on the right shape: from 2, a step of 2 gives 4 % 3 =
    // 1.
    const int step = AutoplayConfig::Draw01() < 0.5 ? 1 : 2;  // one of the two others
    return static_cast<SHAPE>((static_cast<int>(right) + step) % 3);
  };
  // Decided once when the gate ahead changes. Drawing again each frame would make a miss far
  // likelier than missRate.
  if (gate != decidedFor_) {
    decidedFor_ = gate;
    if (gate) {
      wanted_ = gate->shape;
      if (AutoplayConfig::missRate > 0.0f && AutoplayConfig::Draw01() < AutoplayConfig::missRate) wanted_ = wrongShape(gate->shape);
    }
  }
  if (gate && AutoplayConfig::forceMissNext) {
    // At most one tap away, so it is in place before the figure can reach the gate.
    AutoplayConfig::forceMissNext = false;
    const SHAPE shown = gameManager_->player->shape;
    // A shape that is already wrong is kept and needs no tap; otherwise the shape after the gate's
    // is wanted.
    wanted_ = shown != gate->shape ? shown : static_cast<SHAPE>((static_cast<int>(gate->shape) + 1) % 3);
  }
  if (gate && gameManager_->player->shape != wanted_) Tap();
}

}  // namespace game
