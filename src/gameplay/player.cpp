/*
 * Switches the figure between its shape objects and judges each gate it enters. Showing an object
 * also sets the shape that gates are compared with, so look and rule change together. A match
 * scores through the game manager; a mismatch ends the run there.
 */
#include "gameplay/player.hpp"

#include "engine/core/trace.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/shape_element.hpp"

namespace game {

void Player::Awake() {
  gameManager = gameObject().world().FindObjectOfType<GameManager>();
  DisableAll();
  if (!gameManager) return;
  for (auto* s : shapes)
    if (s)
      if (auto* r = s->GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial)
        r->material().SetColor(gameManager->playerColor);
}

void Player::DisableAll() {
  for (auto* s : shapes)
    if (s) s->SetActive(false);
}

void Player::DODestactivate() { DisableAll(); }

void Player::Show(int index) {
  // A bad index or null entry returns before the shape is set, so the figure stays hidden with its
  // previous shape.
  if (index < 0 || index >= static_cast<int>(shapes.size())) return;
  engine::GameObject* object = shapes[static_cast<std::size_t>(index)];
  if (!object) return;
  object->SetActive(true);
  if (const auto* element = object->GetComponent<ShapeElement>()) SetShape(element->shape);
}

void Player::DOActivate() {
  DisableAll();
  count = 0;
  Show(0);
}

void Player::DOShape() {
  DisableAll();
  ++count;
  // Wraps to the first entry: with three shapes, count runs 0, 1, 2, 0.
  if (count >= static_cast<int>(shapes.size())) count = 0;
  Show(count);
}

void Player::EnableShadows(bool enable) {
  for (auto* s : shadows)
    if (s) s->SetActive(enable);
}

void Player::OnTriggerEnter(engine::GameObject& other) {
  auto* block = other.GetComponent<CubeElement>();
  if (!block || !gameManager) return;
  const bool pass = block->shape == shape;
  if (engine::Trace::Enabled()) {
    engine::Trace::Fields f;
    f["gate"] = ShapeName(block->shape);
    f["figure"] = ShapeName(shape);
    f["result"] = pass ? "pass" : "fail";
    engine::Trace::Emit("gate", f);
  }
  if (pass) {
    // Raised before the point is added, so listeners still read the score without this gate.
    gameManager->OnGatePassed.Raise(*block);
    block->DOShapeSelected();
    gameManager->point(gameManager->point() + 1);
  } else {
    gameManager->NoteFailedGate(block);
    gameManager->DOGameOver();
  }
}

}  // namespace game
