#include "engine/physics/trigger_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/trigger.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
struct Box {
  Vec3 min, max;
};
Box WorldBox(const BoxCollider& c) {
  const Mat4 m = c.gameObject().localToWorld();
  const Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
  const Vec3 centre = Vec3(m * Vec4(c.center, 1.0f));
  const Vec3 half = glm::abs(c.size * scale) * 0.5f;
  return {centre - half, centre + half};
}
bool Overlap(const Box& a, const Box& b) {
  return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y && a.min.z < b.max.z &&
         a.max.z > b.min.z;
}
}  // namespace

void TriggerSystem::Tick(World& world) {
  if (boxesWorld_ != &world || boxesVersion_ != world.componentsVersion()) {
    boxesWorld_ = &world;
    boxesVersion_ = world.componentsVersion();
    world.CollectAll(boxes_);
  }
  bodies_.clear();
  volumes_.clear();
  for (BoxCollider* box : boxes_)
    if (box->isActiveAndEnabled()) (box->isTrigger ? volumes_ : bodies_).push_back(box);
  now_.clear();
  for (auto* b : bodies_) {
    const Box bb = WorldBox(*b);
    for (auto* v : volumes_) {
      if (&v->gameObject() == &b->gameObject()) continue;
      if (Overlap(bb, WorldBox(*v))) now_.emplace_back(b, v);
    }
  }
  for (auto& pair : now_) {
    if (std::find(touching_.begin(), touching_.end(), pair) != touching_.end()) continue;
    auto* body = const_cast<BoxCollider*>(pair.first);
    auto* volume = const_cast<BoxCollider*>(pair.second);
    // A handler may switch volumes off or end the run; check each is still live.
    if (!volume->isActiveAndEnabled() || !body->isActiveAndEnabled()) continue;
    GameObject& bodyObject = body->gameObject();
    GameObject& volumeObject = volume->gameObject();
    for (std::size_t i = 0; i < bodyObject.components().size(); ++i)
      bodyObject.components()[i]->OnTriggerEnter(volumeObject);
    for (std::size_t i = 0; i < volumeObject.components().size(); ++i)
      volumeObject.components()[i]->OnTriggerEnter(bodyObject);
  }
  touching_.swap(now_);
}

void TriggerSystem::Forget(const GameObject& object) {
  std::erase_if(touching_,
                [&](const auto& p) { return &p.first->gameObject() == &object || &p.second->gameObject() == &object; });
}

}  // namespace engine
