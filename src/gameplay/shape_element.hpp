#pragma once
#include "engine/scene/component.hpp"
#include "gameplay/shape.hpp"

namespace game {

class Player;
class CubeElement;

// Marks a shape object (of the figure or of a gate) with the shape it shows, and tells its
// owner whenever it is shown.
class ShapeElement : public engine::Component {
 public:
  SHAPE shape = SHAPE::SPHERE;
  Player* player = nullptr;
  CubeElement* cube = nullptr;

  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
