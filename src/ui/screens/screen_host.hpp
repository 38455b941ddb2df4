#pragma once
#include "ui/screens/views.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class GameManager;

// What the screens ask of the screen controller that holds them: the views its builders made,
// the screens by their place in its list, and the steps every screen shares (the main-menu
// entries, the remote's focus, the banner, the boards, the run). The screens know the
// controller through this alone.
class ScreenHost {
 public:
  virtual MenuViews& Views() = 0;
  // The screen of that slot; null for a slot the list does not fill.
  virtual engine::GameObject* Screen(ScreenType type) const = 0;
  virtual void OnMainHide(bool isShow) = 0;
  // The remote's focus, a frame later (television builds only).
  virtual void ButtonSelect(engine::Button* button) = 0;
  virtual void HideMainBanner() = 0;
  // Fills the three boards from the stored top scores.
  virtual void SetScores() = 0;
  // True once a run has been started from this menu.
  virtual bool runStarted() const = 0;
  virtual GameManager* Run() const = 0;

 protected:
  ~ScreenHost() = default;
};

}  // namespace game
