#include "gameplay/shape_element.hpp"

#include "engine/scene/game_object.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/player.hpp"

namespace game {

void ShapeElement::Awake() {
  player = gameObject().GetComponentInParent<Player>();
  cube = gameObject().GetComponentInParent<CubeElement>();
}

void ShapeElement::OnEnable() {
  // A gate's shape follows the shape object shown on it. The figure takes its own shape as it
  // shows one (Player::SetShape).
  if (cube) cube->shape = shape;
}

}  // namespace game
