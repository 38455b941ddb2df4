#include "ui/autoplay_bot.hpp"

#include "core/global_vars.hpp"
#include "engine/scene/game_object.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player.hpp"
#include "ui/menu_driver.hpp"
#include "ui/ui_controller.hpp"

namespace game {

void AutoplayBot::Awake() { gameManager_ = gameObject().world().FindObjectOfType<GameManager>(); }

void AutoplayBot::OnEnable() { engine::Engine::Current().AddService(this); }

void AutoplayBot::OnDisable() {
  if (engine::Engine::Exists()) engine::Engine::Current().RemoveService(this);
}

void AutoplayBot::Tap(engine::Vec2 at, bool release) {
  auto& e = engine::Engine::Current();
  menu_driver::PointerDown(e.input(), at, e.platform().IsMobile());
  releasePending_ = release;
  releaseAt_ = at;
  ++taps_;
}

bool AutoplayBot::Press(const char* name) {
  const auto target = menu_driver::FindPressable(gameObject().world(), name);
  if (!target) return false;
  Tap(target->point, true);
  return true;
}

void AutoplayBot::OnFrame() {
  auto& e = engine::Engine::Current();
  if (releasePending_) {
    // The pointer comes up the frame after it went down, where it went down.
    releasePending_ = false;
    menu_driver::PointerUp(e.input(), releaseAt_, e.platform().IsMobile());
    return;
  }
  UIController* ui = UIController::self;
  const GlobalVars* g = GlobalVars::Instance();
  if (!AutoplayConfig::enabled || !gameManager_ || !ui || !g || !gameManager_->player) return;
  if (const engine::GameObject* results = ui->Screen(ScreenType::Results); results && results->activeSelf()) {
    if (resultsSince_ < 0.0) resultsSince_ = e.time().time;
    if (e.time().time - resultsSince_ < AutoplayConfig::resultsDelay) return;
    // Same difficulty: play again; another: back to the menu to pick it.
    Press(g->Difficulty == AutoplayConfig::difficulty ? "ResultsPlay" : "ResultsClose");
    return;
  }
  if (!ui->runStarted()) {
    Press(menu_driver::StartButtonFor(AutoplayConfig::difficulty));
    return;
  }
  if (gameManager_->gameOver()) return;
  if (!gameManager_->running()) {
    if (!gameManager_->landed() || !ui->TutorialImage || !ui->TutorialImage->activeInHierarchy()) return;
    const double now = e.time().time;
    if (waitingSince_ < 0.0) waitingSince_ = now;
    if (now - waitingSince_ + 1e-9 >= AutoplayConfig::tutorialDelay) Tap(e.platform().DisplaySize() * 0.5f, true);
    return;
  }
  PlayRun();
}

void AutoplayBot::PlayRun() {
  // The next gate not yet judged.
  const CubeElement* gate = nullptr;
  for (const CubeElement* b : gameManager_->nextTargets)
    if (b->IsOpenGate()) {
      gate = b;
      break;
    }
  auto wrongShape = [](SHAPE right) {
    const int step = AutoplayConfig::Draw01() < 0.5 ? 1 : 2;  // one of the two others
    return static_cast<SHAPE>((static_cast<int>(right) + step) % 3);
  };
  if (gate != decidedFor_) {
    decidedFor_ = gate;
    if (gate) {
      wanted_ = gate->shape;
      if (AutoplayConfig::missRate > 0.0f && AutoplayConfig::Draw01() < AutoplayConfig::missRate)
        wanted_ = wrongShape(gate->shape);
      if (AutoplayConfig::reaction > 0.0f)
        actFrom_ = engine::Engine::Current().time().time + AutoplayConfig::reaction * (0.5 + AutoplayConfig::Draw01());
    }
  }
  const double now = engine::Engine::Current().time().time;
  if (AutoplayConfig::reaction > 0.0f && !AutoplayConfig::forceMissNext &&
      (now < actFrom_ || now - lastTap_ < AutoplayConfig::reaction / 3.0))
    return;
  if (gate && AutoplayConfig::forceMissNext) {
    // At most one tap away, so it is in place before the figure can reach the gate.
    AutoplayConfig::forceMissNext = false;
    const SHAPE shown = gameManager_->player->shape;
    wanted_ = shown != gate->shape ? shown : static_cast<SHAPE>((static_cast<int>(gate->shape) + 1) % 3);
  }
  // A shape tap needs no release: the tap event is the press, and a press on no button does
  // nothing more, so the bot can tap every frame as a quick player does.
  if (gate && gameManager_->player->shape != wanted_) {
    Tap(engine::Engine::Current().platform().DisplaySize() * 0.5f, false);
    lastTap_ = now;
  }
}

}  // namespace game
