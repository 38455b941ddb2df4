#include "engine/physics/trigger_system.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/trigger.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {
struct Box {
  Vec3 min, max;
};
// An object's place in the world: its axes (scaled) and its origin.
struct Frame {
  Vec3 x, y, z, origin;
};
// GameObject::localToWorld without the products with the zeros and the one of an affine
// matrix's last row: the same sums in the same order, so the same numbers (where a product
// with zero is left out, a zero may come out without its sign, which no comparison here sees).
Frame WorldFrame(const GameObject& o) {
  const glm::mat3 r = glm::mat3_cast(o.localRotation());
  const Vec3 s = o.localScale();
  const Frame local{r[0] * s.x, r[1] * s.y, r[2] * s.z, o.localPosition()};
  if (!o.parent()) return local;
  const Frame p = WorldFrame(*o.parent());
  const auto apply = [&](Vec3 v) { return p.x * v.x + p.y * v.y + p.z * v.z; };
  return {apply(local.x), apply(local.y), apply(local.z), apply(local.origin) + p.origin};
}
Box WorldBox(const BoxCollider& c) {
  const Frame m = WorldFrame(c.gameObject());
  const Vec3 scale(glm::length(m.x), glm::length(m.y), glm::length(m.z));
  // Summed in pairs, as a matrix times a point is.
  const Vec3 centre = (m.x * c.center.x + m.y * c.center.y) + (m.z * c.center.z + m.origin);
  const Vec3 half = glm::abs(c.size * scale) * 0.5f;
  return {centre - half, centre + half};
}
bool Overlap(const Box& a, const Box& b) {
  return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y && a.min.z < b.max.z &&
         a.max.z > b.min.z;
}
}  // namespace

void TriggerSystem::WorldBounds(const BoxCollider& box, Vec3& min, Vec3& max) {
  const Box b = WorldBox(box);
  min = b.min;
  max = b.max;
}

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
