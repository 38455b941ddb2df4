#pragma once
#include <vector>

#include "engine/scene/component.hpp"
#include "gameplay/shape.hpp"

namespace engine {
class GameObject;
}

namespace game {

class GameManager;

// The figure. It never steers: the run moves it from block to block, and a tap switches it
// to its next shape. Entering a gate's volume judges the gate.
class Player : public engine::Component {
 public:
  SHAPE shape = SHAPE::SPHERE;
  std::vector<engine::GameObject*> shapes;  // tap order
  int count = 0;
  std::vector<engine::GameObject*> shadows;
  GameManager* gameManager = nullptr;

  void Awake() override;
  void DisableAll();
  void DODestactivate();
  void DOActivate();
  void DOShape();
  // The shape that counts at the next gate. The figure sets it whenever it shows one of its
  // shape objects: the shape of that object's ShapeElement.
  void SetShape(SHAPE value) { shape = value; }
  void EnableShadows(bool enable);
  void OnTriggerEnter(engine::GameObject& other) override;

 private:
  // Shows the shape object at `index` and takes its shape.
  void Show(int index);
};

}  // namespace game
