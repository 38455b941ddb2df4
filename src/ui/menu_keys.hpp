#pragma once
#include "engine/input/input_map.hpp"
#include "engine/scene/component.hpp"

namespace game {

class GameManager;
class UIController;

// Escape (back on a remote or phone) goes to the top screen of the stack: it closes the screen
// open over the main menu, pauses a run, and on the pause screen resumes it.
class MenuBackKey : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  static bool PressHas(int press, engine::ActionId action);
  UIController* ui_ = nullptr;
};

// The tutorial overlay: a tap on it, or the select button (Space, Enter, the remote's select)
// while it is the top screen, sets the figure running once it has landed. A select another
// screen took (resume, on the pause screen over it) is not a tap.
class TutorialTap : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnTap();

 private:
  GameManager* gm_ = nullptr;
  UIController* ui_ = nullptr;
};

// The main menu's banner place: whenever the main menu is up with nothing over it, it shows
// the current banner's picture, or the help picture when there is no banner to show (no
// server files, or its picture never arrived). The overlays hide the banner as they open.
class MainBannerSlot : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  UIController* ui_ = nullptr;
  bool menuWasUp_ = false;
};

}  // namespace game
