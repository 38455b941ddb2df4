#pragma once
#include "engine/scene/component.hpp"

namespace game {

class GameManager;
class UIController;

// Escape (back on a remote or phone): closes the screen open over the main menu, pauses a run,
// and on the pause screen resumes it.
class MenuBackKey : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  UIController* ui_ = nullptr;
  GameManager* gm_ = nullptr;
};

// The tutorial overlay: a tap on it, or the select button (Space, Enter, the remote's select)
// while it shows, sets the figure running once it has landed.
class TutorialTap : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnTap();

 private:
  GameManager* gm_ = nullptr;
};

}  // namespace game
