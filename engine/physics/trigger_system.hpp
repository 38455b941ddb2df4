#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/types.hpp"

namespace engine {

class World;
class BoxCollider;
class GameObject;

// Reports a body entering a trigger volume once per entry, to the components of both.
class TriggerSystem {
 public:
  void Tick(World& world);
  void Forget(const GameObject& object);
  // The world box a collider covers: its centre placed, its size scaled by its axes' lengths
  // (it does not turn with them).
  static void WorldBounds(const BoxCollider& box, Vec3& min, Vec3& max);

 private:
  std::vector<std::pair<const BoxCollider*, const BoxCollider*>> touching_;
  // Every box of the world, in scene order, found again only when its components change.
  std::vector<BoxCollider*> boxes_;
  const World* boxesWorld_ = nullptr;
  std::uint64_t boxesVersion_ = 0;
  std::vector<BoxCollider*> bodies_, volumes_;
  std::vector<std::pair<const BoxCollider*, const BoxCollider*>> now_;
};

}  // namespace engine
