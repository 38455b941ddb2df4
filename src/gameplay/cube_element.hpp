#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "gameplay/shape.hpp"

namespace engine {
class BoxCollider;
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class GameManager;
class Player;

// One block of the road. A plain block until the road builder makes it a gate: one of its
// three gate shapes shows, in a random gate colour, and its trigger volume switches on so the
// figure's entry can be judged. Animates in when placed and out once the figure has passed.
class CubeElement : public engine::Component {
 public:
  engine::MeshRenderer* Cube0 = nullptr;
  engine::GameObject* SPHERE = nullptr;
  engine::GameObject* RECTANGLE = nullptr;
  engine::GameObject* TRIANGLE = nullptr;
  std::vector<engine::GameObject*> trace1;
  std::vector<engine::GameObject*> trace2;
  bool isScale = true;
  float timeAnimCubePosition = 0.3f;
  float timeAnimCubeScale = 0.3f;
  float decalY = 2.0f;
  SHAPE shape = SHAPE::SPHERE;
  Player* player = nullptr;
  GameManager* gameManager = nullptr;

  // The renderer of the shown gate shape (sphere first, then rectangle, then triangle).
  engine::MeshRenderer* currentRenderer() const;
  // That renderer's own material, so colouring one gate colours no other.
  engine::Material* currentMaterial();
  // The block's own volume; on only while the block is a gate not yet judged.
  engine::BoxCollider* triggerVolume() const { return trigger_; }
  bool IsOpenGate() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void DODesactivateShapes();
  void activateElement();
  void DORotateElement();
  void DOShapeSelected();
  void DOAnimIn(std::function<void()> action);
  void DOAnimOut(std::function<void()> action);
  void DOAnimOut(float waitTime);
  // activateElement with its random draw already made: r in [0, 100).
  void ActivateWith(float r);
  // Back to the state a newly built block starts in (no gate, volume off, no skid marks, gates
  // turned as built), for a passed block the road builder lays again.
  void ResetForReuse();

 private:
  // At the end of the exit: back to the run's pool of blocks, or removed without a run.
  void Leave();

  engine::BoxCollider* trigger_ = nullptr;
  std::array<engine::Vec3, 3> builtAngles_{};  // SPHERE, RECTANGLE, TRIANGLE as built
};

}  // namespace game
