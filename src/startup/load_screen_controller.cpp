/*
 * Drives the loading screen as a state machine whose state, IsLoading, lives in GlobalVars and is
 * shared with the server controller. Update takes at most one step per call: it asks for the admin
 * data, then the game data, applies them, and ends at the maintenance screen, the update screen,
 * the error screen or the main menu. Each of those endings first moves to a state that Update no
 * longer acts on, so its screen and its reports come once. While work is under way, frames are
 * marked as hurried.
 */
#include "startup/load_screen_controller.hpp"

#include <charconv>

#include "core/global_vars.hpp"
#include "engine/core/charconv.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/net/link_policy.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/screen.hpp"
#include "startup/loading_state.hpp"
#include "startup/server_controller.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace game {

void LoadScreenController::Start() {
  started_ = engine::Engine::Current().time().unscaledTime;
  // The stops are hidden until the sequence reaches them.
  if (VersionMenu) VersionMenu->SetActive(false);
  if (ErrorMenu) ErrorMenu->SetActive(false);
  if (MaintenanceMenu) MaintenanceMenu->SetActive(false);
}

void LoadScreenController::Update() {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  // The limit is tested before the switch, so a late download state is replaced before it can
  // start another request. The error screen follows on the next Update, through the LoadingTimeOut
  // case.
  if (OutOfTime(*g)) {
    char seconds[32];
    const auto end = engine::ToChars(seconds, seconds + sizeof seconds, timeLimit).ptr;
    // The text is built from the range up to end because the conversion writes no terminating zero
    // into the buffer.
    engine::Log::Warning("Loading took longer than " + std::string(seconds, end) + " s; giving up on the server");
    SetLoadingState(*g, LoadingState::LoadingTimeOut);
    engine::Engine::Current().time().hurry = true;
    return;
  }
  switch (g->IsLoading) {
    case LoadingState::InitLoading: SetLoadingState(*g, LoadingState::AppStart); break;
    case LoadingState::AppStart:
      if (serverController) serverController->GetAdminData();
      break;
    case LoadingState::LoadingAdminFinished:
      // Every cross-promotion picture download has ended, well or not.
      if (g->bannersLoaded == g->BannersToShow && serverController) serverController->GetGameData();
      break;
    case LoadingState::LoadingDataFinished:
      // SetData has to run before the state moves on, since CheckVersion reads its values from the
      // same GlobalVars on the next Update.
      g->SetData();
      SetLoadingState(*g, LoadingState::ServerAllDataFinished);
      break;
    case LoadingState::ServerAllDataFinished: CheckVersion(); break;
    case LoadingState::ServerError:
    case LoadingState::LoadingTimeOut: GotoErrorCheck(); break;
    case LoadingState::LoadingAdmin:
    case LoadingState::LoadingData:
    case LoadingState::StartMenus:
    case LoadingState::NetworkError: break;
  }
  if (UnderWay(*g)) engine::Engine::Current().time().hurry = true;
}

bool LoadScreenController::UnderWay(const GlobalVars& g) const {
  if (g.IsLoading == LoadingState::NetworkError) return false;  // the error screen waits for the player
  if (g.IsLoading != LoadingState::StartMenus) return true;
  // Decided: the maintenance and update screens wait; the pause before the menus is waited out
  // at the usual pace, and only its last frame is hurried.
  const auto& clock = engine::Engine::Current().time();
  // A negative homeAt_ means no pause is running. With homeAt_ at 10.0 and a frame time of 0.02,
  // hurrying begins at 9.98.
  return homeAt_ >= 0.0 && clock.unscaledTime >= homeAt_ - clock.TargetFrameTime();
}

bool LoadScreenController::OutOfTime(const GlobalVars& g) const {
  if (timeLimit <= 0.0f) return false;
  const bool downloading = g.IsLoading == LoadingState::LoadingAdmin ||
                           g.IsLoading == LoadingState::LoadingAdminFinished ||
                           g.IsLoading == LoadingState::LoadingData;
  // The time counts from Start, not from the current download: with started_ at 2.0 and a limit of
  // 15, every download state ends at 17.0. A limit of zero or less turns the check off.
  return downloading && engine::Engine::Current().time().unscaledTime - started_ >= timeLimit;
}

void LoadScreenController::CheckVersion() {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  // The state changes before the choice is made, otherwise the next Update would come back here
  // and open the screen or start the coroutine again.
  SetLoadingState(*g, LoadingState::StartMenus);
  // Maintenance wins over an update when both apply. Equal version numbers go on to the menu; only
  // a greater versionNumber, such as 12 against 11, stops the player.
  if (g->ServerMaintenance == "on") {
    GotoMaintenance();
  } else if (g->versionNumber > g->DEFAULTVERSIONUMBER) {
    GotoVersionCheck();
  } else {
    GotoMainMenu();
  }
}

void LoadScreenController::GotoMaintenance() {
  // The loading picture stays up; a short message says why nothing more happens.
  engine::ShowScreen(MaintenanceMenu, true);
  FCMController::reportMaintenanceScreen();
  GoogleAnalyticsController::reportMaintenanceScreen();
}

void LoadScreenController::GotoVersionCheck() {
  engine::ShowScreen(VersionMenu, true);
  Focus(VersionButton);
  GoogleAnalyticsController::reportVersionScreen();
  FCMController::reportVersionScreen();
}

void LoadScreenController::GotoMainMenu() {
  GoogleAnalyticsController::reportLaunchAppEvent();
  GoogleAnalyticsController::reportMainMenuScreen();
  FCMController::reportLaunchAppEvent();
  FCMController::reportMainMenuScreen();
  // Uses the same duration as the coroutine below, so UnderWay can tell which frame GoHome is
  // about to wake on; change both together.
  homeAt_ = engine::Engine::Current().time().unscaledTime + duration;
  StartCoroutine(GoHome(duration));
}

engine::Routine LoadScreenController::GoHome(float delay) {
  co_await engine::Wait(delay);
  engine::Engine::Current().scenes().RequestLoad(nextScene);
}

void LoadScreenController::GotoVersionStore() {
  const GlobalVars* g = GlobalVars::Instance();
  engine::OpenLink(g ? g->gameURL : std::string());
  GoogleAnalyticsController::reportVersionButtonEvent();
  FCMController::reportVersionButtonEvent();
}

void LoadScreenController::GotoErrorCheck() {
  engine::ShowScreen(ErrorMenu, true);
  Focus(ErrorButton);
  // NetworkError has no action in Update, so leaving ServerError or LoadingTimeOut here keeps the
  // screen from being shown anew each frame.
  if (GlobalVars* g = GlobalVars::Instance()) SetLoadingState(*g, LoadingState::NetworkError);
}

void LoadScreenController::OnClickErrorButton() { engine::Engine::Current().Quit(); }

void LoadScreenController::Focus(engine::Button* button) {
  const GlobalVars* g = GlobalVars::Instance();
  // The button is selected in advance only when FIRETV is set; elsewhere the current selection
  // stays as it is.
  if (!button || !g || !g->FIRETV) return;
  if (auto* events = engine::EventSystem::current()) events->SetSelectedGameObject(&button->gameObject());
}

}  // namespace game
