// The difficulty buttons of the main menu and the replay button of the results screen.
#include "core/global_vars.hpp"
#include "engine/engine.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/pulse_animation.hpp"
#include "engine/ui/screen.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/ui_controller.hpp"

namespace game {
namespace {

void PlayMusic(const GlobalVars& g) {
  if (auto* audio = AudioManager::Instance()) audio->PlayMusic(static_cast<int>(g.Difficulty), true);
}

void ReportPlay() {
  GoogleAnalyticsController::reportPlayButtonEvent();
  FCMController::reportPlayButtonEvent();
}

}  // namespace

bool UIController::ClaimRunStart() {
  if (runStarted_ || !GlobalVars::Instance()) return false;
  runStarted_ = true;
  // The focus stays behind on a button that is flying away; Enter or the remote's select
  // must not press it again mid-run.
  if (auto* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
  return true;
}

void UIController::OnClickPlay() {
  if (!ClaimRunStart()) return;
  GlobalVars& g = *GlobalVars::Instance();
  g.TotalPlays += 1;
  g.Difficulty = Difficulties::Normal;
  g.RecordRunStart();
  PlayMusic(g);
  DOAnimOUT();
  if (Gman) Gman->ResetSpeed();
  ShowTutorial();
  g.GamePauseState = PauseState::InGameplay;
  HideMainBanner();
  ReportPlay();
}

void UIController::OnClickPlayEasy() {
  if (!ClaimRunStart()) return;
  GlobalVars& g = *GlobalVars::Instance();
  g.TotalPlays += 1;
  g.Difficulty = Difficulties::Easy;
  PlayMusic(g);
  DOAnimOUT();
  g.RecordRunStart();
  if (Gman) Gman->ResetSpeed();
  ShowTutorial();
  g.GamePauseState = PauseState::InGameplay;
  HideMainBanner();
  ReportPlay();
}

void UIController::OnClickExtreme() {
  if (!ClaimRunStart()) return;
  GlobalVars& g = *GlobalVars::Instance();
  g.TotalPlays += 1;
  g.Difficulty = Difficulties::Extreme;
  g.RecordRunStart();
  GoogleAnalyticsController::reportGameplayExtremeScreen();
  FCMController::reportGameplayExtremeScreen();
  PlayMusic(g);
  DOAnimOUT();
  if (Gman) Gman->ResetSpeed();
  ShowTutorial();
  g.GamePauseState = PauseState::InGameplay;
  HideMainBanner();
  ReportPlay();
}

void UIController::OnClickResultsPlay() {
  if (!ClaimRunStart()) return;
  GlobalVars& g = *GlobalVars::Instance();
  if (BestTextHighlight) BestTextHighlight->Stop();
  engine::ShowScreen(Screen(ScreenType::Results), false);
  g.InResults = false;
  // Same difficulty as the run just played; the speed was reset at its game over.
  g.RecordRunStart();
  PlayMusic(g);
  DOAnimOUT();
  ShowTutorial();
  HideMainBanner();
  GoogleAnalyticsController::reportReplayButtonEvent();
  FCMController::reportReplayButtonEvent();
}

}  // namespace game
