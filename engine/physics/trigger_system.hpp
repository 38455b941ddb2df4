#pragma once
#include <utility>
#include <vector>

namespace engine {

class World;
class BoxCollider;
class GameObject;

// Reports a body entering a trigger volume once per entry, to the components of both.
class TriggerSystem {
 public:
  void Tick(World& world);
  void Forget(const GameObject& object);

 private:
  std::vector<std::pair<const BoxCollider*, const BoxCollider*>> touching_;
  std::vector<BoxCollider*> bodies_, volumes_;
  std::vector<std::pair<const BoxCollider*, const BoxCollider*>> now_;
};

}  // namespace engine
