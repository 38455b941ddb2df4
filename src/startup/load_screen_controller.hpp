#pragma once
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class GlobalVars;
class ServerController;

// The loading sequence, advanced once per frame over GlobalVars::IsLoading: admin file and
// banner pictures, game-data file, the launch set-up of the state, then the maintenance and
// forced-update checks, and after `duration` seconds the next scene.
class LoadScreenController : public engine::Component {
 public:
  float duration = 1.0f;  // seconds between the decision for the main menu and the scene switch
  std::string nextScene;
  ServerController* serverController = nullptr;
  engine::GameObject* VersionMenu = nullptr;
  engine::Button* VersionButton = nullptr;
  engine::GameObject* ErrorMenu = nullptr;
  engine::Button* ErrorButton = nullptr;
  // Shown over the loading picture when the server is down for maintenance.
  engine::GameObject* MaintenanceMenu = nullptr;
  // Seconds (unscaled game clock) the downloads may take in all before the sequence gives up at the error
  // screen; 0 (the default) means no limit. Each download has bounds of its own, so the
  // sequence always ends without one; this is for builds that want a harder stop.
  float timeLimit = 0.0f;

  void Start() override;
  void Update() override;

  void CheckVersion();
  void GotoMaintenance();
  void GotoVersionCheck();
  void GotoMainMenu();
  void GotoErrorCheck();
  engine::Routine GoHome(float delay);
  void GotoVersionStore();
  void OnClickErrorButton();

 private:
  void Focus(engine::Button* button);
  bool OutOfTime(const GlobalVars& g) const;
  // Whether the next frame should come at once: the sequence moves one step a frame.
  bool UnderWay(const GlobalVars& g) const;
  double started_ = 0.0;
  double homeAt_ = -1.0;  // when the scene switch is due, once decided
};

}  // namespace game
