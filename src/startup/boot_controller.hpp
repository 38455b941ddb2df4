#pragma once
#include "engine/scene/component.hpp"

namespace game {

// Start-up until the content-server loading sequence takes over: applies the embedded
// game-data file, runs the launch set-up of the state and opens the game scene.
class BootController : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
