/*
 * Takes a run from the menu through the figure's drop and the tutorial tap to play, as a phase
 * machine stepped once per frame by Update. StartRun, TutorialTap and TogglePause each check the
 * phase themselves, so a call at the wrong moment does nothing. The run itself is left to
 * GameManager, whose gameOver ends the sequence from whichever phase it is in.
 */
#include "gameplay/run_starter.hpp"

#include <string>

#include "core/global_vars.hpp"
#include "engine/engine.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "util/util.hpp"

namespace game {

namespace {
// An empty caption gives way to the fallback: with "BEST" and a score of 12 the label reads "BEST
// 12".
void Label(engine::Text* label, const std::string& caption, const char* fallback, int score) {
  if (label) label->text = (caption.empty() ? std::string(fallback) : caption) + " " + std::to_string(score);
}
}  // namespace

void RunStarter::Awake() {
  gameManager_ = gameObject().world().FindObjectOfType<GameManager>();
  if (menuOverlay) menuOverlay->SetActive(true);
  if (hud) hud->SetActive(false);
  if (tutorialOverlay) tutorialOverlay->SetActive(false);
}

void RunStarter::SetBestText(int score) { Label(bestText, Util::BestText, "BEST", score); }
void RunStarter::SetExtremeBestText(int score) { Label(extremeBestText, Util::BestText, "BEST", score); }
void RunStarter::SetLastText(int score) { Label(lastText, Util::LastText, "LAST", score); }

void RunStarter::Update() {
  if (!gameManager_) return;
  auto& e = engine::Engine::Current();
  const engine::InputState& in = e.input();
  const bool tap = e.platform().IsMobile() ? in.touchCount > 0 && in.touches[0].phase == engine::TouchPhase::Began : in.mouseDown;
  const bool press = tap || in.button0Down;
  // Checked before the switch, so a press in the frame that sees the game over starts or pauses
  // nothing.
  if (gameManager_->gameOver()) phase_ = Phase::Over;
  switch (phase_) {
    case Phase::Menu:
      // The switch runs once per frame, so the press that starts the run can't also count as the
      // tutorial tap.
      if (press) StartRun(startDifficulty);
      break;
    case Phase::Dropping:
      // The tutorial tap waits for the figure to land on its first block.
      if (!gameManager_->player || e.tweens().IsTweening(&gameManager_->player->gameObject())) break;
      // Falls through so that a press in the very frame the landing is noticed still counts.
      phase_ = Phase::WaitingForTap;
      [[fallthrough]];
    case Phase::WaitingForTap:
      if (press) TutorialTap();
      break;
    case Phase::Running:
      if (in.backDown) TogglePause();
      break;
    case Phase::Over: break;
  }
}

void RunStarter::StartRun(Difficulties difficulty) {
  if (!gameManager_ || phase_ != Phase::Menu) return;
  GlobalVars* g = GlobalVars::Instance();
  if (g) g->Difficulty = difficulty;
  // The difficulty's value doubles as the track index; PlayMusic ignores one beyond the tracks it
  // has.
  if (auto* audio = AudioManager::Instance()) audio->PlayMusic(static_cast<int>(difficulty), true);
  if (menuOverlay) menuOverlay->SetActive(false);
  gameManager_->ResetSpeed();
  if (tutorialOverlay) tutorialOverlay->SetActive(true);
  if (hud) hud->SetActive(true);
  if (g) g->GamePauseState = PauseState::InGameplay;
  gameManager_->OnClickedStart();
  phase_ = Phase::Dropping;
}

void RunStarter::TutorialTap() {
  if (!gameManager_ || phase_ != Phase::WaitingForTap) return;
  gameManager_->TutorialClick();
  phase_ = Phase::Running;
}

void RunStarter::TogglePause() {
  if (!gameManager_ || phase_ != Phase::Running) return;
  const GlobalVars* g = GlobalVars::Instance();
  // The pause state is read from GlobalVars rather than kept here, so the phase stays Running
  // while paused and the next back press closes the pause.
  if (g && g->GamePauseState == PauseState::Paused) gameManager_->OnClickPauseClose();
  else gameManager_->OnClickPause();
}

}  // namespace game
