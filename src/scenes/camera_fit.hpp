#pragma once
#include "engine/scene/component.hpp"

namespace engine {
class Camera;
}

namespace game {

// Keeps the game camera's size fitted to the display's shape: a desktop window can be
// resized, or a tablet turned, while the scene runs. Sits on the camera; leaves the size alone
// while a tween drives it (the game-over shake and zoom).
class CameraFit : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  engine::Camera* camera_ = nullptr;
  float aspect_ = 0.0f;
};

}  // namespace game
