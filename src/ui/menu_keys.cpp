#include "ui/menu_keys.hpp"

#include "core/global_vars.hpp"
#include "engine/engine.hpp"
#include "engine/ui/image.hpp"
#include "gameplay/game_manager.hpp"
#include "ui/ui_controller.hpp"

namespace game {

void MenuBackKey::Awake() {
  ui_ = gameObject().world().FindObjectOfType<UIController>();
  gm_ = gameObject().world().FindObjectOfType<GameManager>();
}

void MenuBackKey::Update() {
  if (!ui_ || !engine::Engine::Current().input().backDown) return;
  const GlobalVars* g = GlobalVars::Instance();
  if (g && g->GamePauseState == PauseState::Paused) {
    ui_->OnClickPauseClose();
    return;
  }
  if (ui_->runStarted()) {
    if (gm_ && !gm_->gameOver()) gm_->OnClickPause();
    return;
  }
  const auto open = ui_->OpenOverlay();
  if (!open) return;
  switch (*open) {
    case ScreenType::HelpScreen: ui_->OnClickHelpClose(); break;
    case ScreenType::MoreGames: ui_->OnClickMoreGamesClose(); break;
    case ScreenType::Settings: ui_->OnClickSettingsClose(); break;
    case ScreenType::Colors: ui_->OnClickColorsClose(); break;
    case ScreenType::Languages: ui_->OnClickLanguagesClose(); break;
    case ScreenType::Leaderboards: ui_->OnClickLeaderboardsClose(); break;
    case ScreenType::Results: ui_->OnClickResultsClose(); break;
    default: break;
  }
}

void TutorialTap::Awake() { gm_ = gameObject().world().FindObjectOfType<GameManager>(); }

void TutorialTap::Update() {
  if (engine::Engine::Current().input().button0Down) OnTap();
}

void TutorialTap::OnTap() {
  // Before the landing the tap is ignored: TutorialClick checks that itself.
  if (gm_) gm_->TutorialClick();
}

void MainBannerSlot::Awake() { ui_ = gameObject().world().FindObjectOfType<UIController>(); }

void MainBannerSlot::Update() {
  if (!ui_) return;
  const bool menuUp = !ui_->runStarted() && !ui_->OpenOverlay();
  if (menuUp && !menuWasUp_) {
    const GlobalVars* g = GlobalVars::Instance();
    const bool hasPicture = g && !g->ServerError && g->HasMainPicture(g->thisAd);
    if (hasPicture) {
      ui_->ShowMainBanner();
    } else {
      ui_->HideMainBanner();  // no blank banner button left under the help picture
      ui_->ShowHelp();
    }
  }
  menuWasUp_ = menuUp;
}

}  // namespace game
