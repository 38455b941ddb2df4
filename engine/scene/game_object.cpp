/*
 * Holds the tree of scene objects and works out world transforms and effective visibility on
 * demand by walking up the parents. Neither result is cached, so a change to a parent shows in the
 * next read from its children. SetParent and SetActive raise the world's hierarchyVersion_ to tell
 * outside caches. Attach and SetActive also hand control to the world, which may run component
 * handlers before they return.
 */
#include "engine/scene/game_object.hpp"

#include <algorithm>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/scene/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  ++world_->hierarchyVersion_;
  // Compared before and after the flag changes: under a hidden parent both are false, so the world
  // is not told and no handler runs.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was != now) world_->OnActiveChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  kinds_ |= component->KindBits();
  Component& ref = *component;
  // Room for a few at the first: most objects carry two to four components, and a scene build
  // makes hundreds of objects.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(component));
  // Comes last because the world may call Awake from here, and Awake can already look this
  // component up through components_ and kinds_.
  world_->OnComponentAttached(ref);
}

void GameObject::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void GameObject::SetAsFirstSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Moves this object to the front and keeps the others in order: [A, B, C] with C moved becomes
  // [C, A, B].
  std::rotate(siblings.begin(), std::find(siblings.begin(), siblings.end(), this),
              std::find(siblings.begin(), siblings.end(), this) + 1);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  ++world_->hierarchyVersion_;
  // Taken before detaching, as localToWorld reads parent_.
  const Mat4 world = worldPositionStays ? localToWorld() : Mat4(1.0f);
  DetachFromParent();
  parent_ = parent;
  if (parent_) {
    if (parent_->children_.empty()) parent_->children_.reserve(4);
    parent_->children_.push_back(this);
  }
  if (worldPositionStays) {
    const Mat4 parentInv = parent_ ? glm::inverse(parent_->localToWorld()) : Mat4(1.0f);
    const Mat4 local = parentInv * world;
    // With an unrotated, unscaled parent at x = 10, an object at world x = 12 gets local x = 2.
    localPosition_ = Vec3(local[3]);
    // Keep rotation and scale as they were for the usual case of unrotated, unscaled parents.
    if (parent_) {
      const glm::quat parentRot = glm::quat_cast(parent_->localToWorld());
      localRotation_ = glm::normalize(glm::inverse(parentRot) * glm::quat_cast(world));
    } else {
      localRotation_ = glm::normalize(glm::quat_cast(world));
    }
  }
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (auto* c : children_) {
    if (c->name_ == name) return c;
    if (auto* found = c->FindChild(name)) return found;
  }
  return nullptr;
}

// Euler angles in the usual game-engine order: roll about Z, then pitch about X, then yaw about Y.
Vec3 GameObject::localEulerAngles() const {
  float yaw = 0, pitch = 0, roll = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(localRotation_), yaw, pitch, roll);
  Vec3 d = glm::degrees(Vec3(pitch, yaw, roll));
  for (int i = 0; i < 3; ++i) {
    // Brings each angle into 0 up to 360: -90 becomes 270, and a tiny negative that lands at about
    // 360 becomes 0.
    if (d[i] < 0) d[i] += 360.0f;
    if (d[i] >= 359.9995f) d[i] = 0.0f;
  }
  return d;
}

void GameObject::SetLocalEulerAngles(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  localRotation_ = glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

Mat4 GameObject::localToWorld() const {
  Mat4 m =
      glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
  // Scale applies first, then rotation, then translation, then each parent's matrix up to the
  // root.
  return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  return Vec3(localToWorld()[3]);
}

void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1.0f));
}

}  // namespace engine
