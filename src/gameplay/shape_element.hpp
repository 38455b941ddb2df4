#pragma once
#include "engine/scene/component.hpp"
#include "gameplay/shape.hpp"

namespace game {

class Player;
class CubeElement;

// Marks a shape object (of the figure or of a gate) with the shape it shows. A gate's block
// takes the shape whenever the object is shown; the figure reads it as it shows the object.
class ShapeElement : public engine::Component {
 public:
  SHAPE shape = SHAPE::SPHERE;
  Player* player = nullptr;
  CubeElement* cube = nullptr;

  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
