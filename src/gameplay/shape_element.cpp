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
  if (player) player->shape = shape;
  if (cube) cube->shape = shape;
}

}  // namespace game
