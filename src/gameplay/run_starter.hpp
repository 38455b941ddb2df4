#pragma once
#include "core/game_types.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameManager;

// Stand-in for the screen controller until the menus exist: it owns the in-game score label,
// the menu's best / Extreme best / last score labels and the tutorial overlay, and starts a
// run. A tap (or remote button 0) on the menu starts a run of `startDifficulty`; once the
// figure has landed, the next tap is the tutorial tap that sets it running. Escape / back
// pauses and resumes. The screen controller replaces all of this: its difficulty buttons, its
// menu-out hook for the start drop, the tutorial overlay's button, the pause buttons.
class RunStarter : public engine::Component {
 public:
  enum class Phase { Menu, Dropping, WaitingForTap, Running, Over };

  engine::Text* scoreIngame = nullptr;
  engine::Text* bestText = nullptr;
  engine::Text* extremeBestText = nullptr;
  engine::Text* lastText = nullptr;
  engine::GameObject* menuOverlay = nullptr;   // "tap to play" and the score labels
  engine::GameObject* hud = nullptr;           // the in-game score label and pause button
  engine::GameObject* tutorialOverlay = nullptr;
  Difficulties startDifficulty = Difficulties::Normal;

  Phase phase() const { return phase_; }
  GameManager* gameManager() const { return gameManager_; }

  void Awake() override;
  void Update() override;

  // The labels of the main menu.
  void SetBestText(int score);
  void SetExtremeBestText(int score);
  void SetLastText(int score);

  // What a difficulty button does: difficulty, music, speed reset, tutorial, start drop.
  void StartRun(Difficulties difficulty);
  // The tap on the tutorial overlay.
  void TutorialTap();
  void TogglePause();

 private:
  GameManager* gameManager_ = nullptr;
  Phase phase_ = Phase::Menu;
};

}  // namespace game
