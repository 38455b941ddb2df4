#include "ui/menu_keys.hpp"

#include "core/controls.hpp"
#include "core/global_vars.hpp"
#include "engine/engine.hpp"
#include "engine/ui/image.hpp"
#include "gameplay/game_manager.hpp"
#include "ui/screens/screens.hpp"
#include "ui/ui_controller.hpp"

namespace game {

void MenuBackKey::Awake() { ui_ = gameObject().world().FindObjectOfType<UIController>(); }

void MenuBackKey::Update() {
  if (!ui_) return;
  // A screen shown or hidden without a word to the stack (a hint put away by the run) leaves it.
  ScreenStack& stack = ui_->screenStack();
  stack.Follow();
  // Each press goes to the top screen once, whether it is bound to back, to pause or (as
  // Escape is) to both; a press bound to pause alone does nothing over the menus.
  int answered = -1;
  for (const engine::ActionEvent& a : engine::Engine::Current().actions().actions()) {
    if ((a.action != actions::Back && a.action != actions::Pause) || a.press == answered) continue;
    answered = a.press;
    if (!PressHas(a.press, actions::Back) && !ui_->runStarted()) continue;
    stack.Top().Back();
  }
}

bool MenuBackKey::PressHas(int press, engine::ActionId action) {
  for (const engine::ActionEvent& a : engine::Engine::Current().actions().actions())
    if (a.press == press && a.action == action) return true;
  return false;
}

void TutorialTap::Awake() {
  gm_ = gameObject().world().FindObjectOfType<GameManager>();
  ui_ = gameObject().world().FindObjectOfType<UIController>();
}

void TutorialTap::Update() {
  // A select goes to the top screen: with the pause screen over the hint, it is the pause
  // screen's (its resume button takes it), and the hint waits for the next one.
  engine::InputMap& map = engine::Engine::Current().actions();
  for (const engine::ActionEvent& a : map.actions()) {
    if (a.action != actions::Select || map.Taken(a)) continue;
    if (ui_ && !ui_->screenStack().IsTop(ui_->screens().tutorial)) continue;
    map.Take(a);
    OnTap();
  }
}

void TutorialTap::OnTap() {
  // Before the landing the tap is ignored: TutorialClick checks that itself.
  if (gm_) gm_->TutorialClick();
}

void MainBannerSlot::Awake() { ui_ = gameObject().world().FindObjectOfType<UIController>(); }

void MainBannerSlot::Update() {
  if (!ui_) return;
  const bool menuUp = !ui_->runStarted() && ui_->screenStack().IsTop(ui_->screens().mainMenu);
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
