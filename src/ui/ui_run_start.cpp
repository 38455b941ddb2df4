// The difficulty buttons of the main menu and the replay button of the results screen.
#include "core/daily_road.hpp"
#include "core/difficulty.hpp"
#include "core/global_vars.hpp"
#include "core/store_rules.hpp"
#include "engine/engine.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/pulse_animation.hpp"
#include "engine/ui/screen.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/run_start.hpp"
#include "ui/ui_controller.hpp"
#include "util/util.hpp"

namespace game {
namespace {

using S = RunStartStep;

// Each button has kept its own order since the game began; the reports and saves a dashboard
// or a test sees depend on it, so it stays as it is, one list per button.
constexpr RunStartStep kNormal[] = {S::CountPlay,      S::SetDifficulty, S::RecordRunStart, S::PlayMusic,
                                    S::AnimateOut,     S::ResetSpeed,    S::ShowTutorial,   S::InGameplay,
                                    S::HideMainBanner, S::ReportPlay};
constexpr RunStartStep kEasy[] = {S::CountPlay,  S::SetDifficulty, S::PlayMusic,  S::AnimateOut,     S::RecordRunStart,
                                  S::ResetSpeed, S::ShowTutorial,  S::InGameplay, S::HideMainBanner, S::ReportPlay};
constexpr RunStartStep kExtreme[] = {S::CountPlay,  S::SetDifficulty,  S::RecordRunStart, S::ReportExtreme,
                                     S::PlayMusic,  S::AnimateOut,     S::ResetSpeed,     S::ShowTutorial,
                                     S::InGameplay, S::HideMainBanner, S::ReportPlay};
// The same difficulty as the run just played; its speed was reset at that run's game over.
constexpr RunStartStep kReplay[] = {S::LeaveResults, S::RecordRunStart, S::PlayMusic,   S::AnimateOut,
                                    S::ShowTutorial, S::HideMainBanner, S::ReportReplay};

// Today's road: Normal's tables and music; no play is counted and nothing is saved of the
// three difficulties, and its own report goes out.
constexpr RunStartStep kDaily[] = {S::SetDifficulty, S::PlayMusic,  S::AnimateOut,     S::ResetSpeed,
                                   S::ShowTutorial,  S::InGameplay, S::HideMainBanner, S::ReportDaily};

struct MenuOrder {
  Difficulties difficulty;
  std::span<const RunStartStep> steps;
};
constexpr MenuOrder kMenuOrders[] = {
    {Difficulties::Easy, kEasy}, {Difficulties::Normal, kNormal}, {Difficulties::Extreme, kExtreme}};

}  // namespace

std::span<const RunStartStep> RunStartSteps(Difficulties difficulty, RunStartPath path) {
  if (path == RunStartPath::Replay) return kReplay;
  if (path == RunStartPath::Daily) return kDaily;
  for (const MenuOrder& order : kMenuOrders)
    if (order.difficulty == difficulty) return order.steps;
  return {};
}

void RecordRunStart(GlobalVars& g) {
  g.TotalPlays = PlusOne(g.TotalPlays);
  GoogleAnalyticsController::reportGameplayUnlockedScreen();
  FCMController::reportGameplayUnlockedScreen();
  g.SaveData();
}

bool UIController::ClaimRunStart() {
  if (runStarted_ || !GlobalVars::Instance()) return false;
  runStarted_ = true;
  // The focus stays behind on a button that is flying away; Enter or the remote's select
  // must not press it again mid-run.
  if (auto* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
  return true;
}

void UIController::StartRun(Difficulties difficulty, RunStartPath path) {
  if (!ClaimRunStart()) return;
  GlobalVars& g = *GlobalVars::Instance();
  for (const RunStartStep step : RunStartSteps(difficulty, path)) {
    switch (step) {
      case S::LeaveResults:
        if (BestTextHighlight) BestTextHighlight->Stop();
        engine::ShowScreen(Screen(ScreenType::Results), false);
        g.InResults = false;
        break;
      case S::CountPlay: g.TotalPlays = PlusOne(g.TotalPlays); break;
      case S::SetDifficulty: g.Difficulty = difficulty; break;
      case S::RecordRunStart: RecordRunStart(g); break;
      case S::PlayMusic:
        if (auto* audio = AudioManager::Instance()) audio->PlayMusic(MusicTrackOf(g.Difficulty), true);
        break;
      case S::AnimateOut: DOAnimOUT(); break;
      case S::ResetSpeed:
        if (Gman) Gman->ResetSpeed();
        break;
      case S::ShowTutorial: ShowTutorial(); break;
      case S::InGameplay: g.GamePauseState = PauseState::InGameplay; break;
      case S::HideMainBanner: HideMainBanner(); break;
      case S::ReportExtreme:
        GoogleAnalyticsController::reportGameplayExtremeScreen();
        FCMController::reportGameplayExtremeScreen();
        break;
      case S::ReportPlay:
        GoogleAnalyticsController::reportPlayButtonEvent();
        FCMController::reportPlayButtonEvent();
        break;
      case S::ReportReplay:
        GoogleAnalyticsController::reportReplayButtonEvent();
        FCMController::reportReplayButtonEvent();
        break;
      case S::ReportDaily:
        GoogleAnalyticsController::reportDailyScreen();
        FCMController::reportDailyScreen();
        break;
    }
  }
}

void UIController::OnClickPlay() { StartRun(Difficulties::Normal, RunStartPath::MainMenu); }
void UIController::OnClickPlayEasy() { StartRun(Difficulties::Easy, RunStartPath::MainMenu); }
void UIController::OnClickExtreme() { StartRun(Difficulties::Extreme, RunStartPath::MainMenu); }

void UIController::OnClickDaily() {
  if (!ClaimRunStart()) return;
  GoogleAnalyticsController::reportDailyButtonEvent();
  FCMController::reportDailyButtonEvent();
  // Today's road is laid from its own seed as the game scene is built: the scene is built anew.
  DailyRoad::pending = true;
  Util::ReloadLevel();
}

void UIController::OnClickResultsPlay() {
  // After today's road, another go at it.
  if (DailyRoad::resultsShown) {
    DailyRoad::resultsShown = false;
    runStarted_ = false;
    OnClickDaily();
    return;
  }
  const GlobalVars* g = GlobalVars::Instance();
  StartRun(g ? g->Difficulty : Difficulties::Normal, RunStartPath::Replay);
}

}  // namespace game
