#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class World;

// A node of a scene: shown or hidden, a transform relative to its parent, and components.
// Objects are owned by the world; removal is deferred to the end of the frame.
class GameObject {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& world() const { return *world_; }

  // Shown / hidden.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyPending_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // With worldPositionStays the object keeps where it is in the world.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // Moves this object to the front of its parent's children (drawn first, found first).
  void SetAsFirstSibling();
  GameObject* FindChild(std::string_view name) const;  // direct or nested, depth first

  // Transform.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q) { localRotation_ = q; }
  Vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  Mat4 localToWorld() const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    // Only a class that overrides Update is ever visited by the frame's update pass.
    owned->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    if constexpr (requires { T::kKind; }) {
      if (!(kinds_ & T::kKind)) return nullptr;
      for (auto& c : components_)
        if (c->KindBits() & T::kKind) {
          // Every component of a kind is that kind's class or one derived from it.
          if constexpr (std::is_same_v<T, typename T::KindClass>) return static_cast<T*>(c.get());
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether one of its components is of one of these ComponentKinds (a bit test).
  bool HasKind(unsigned kinds) const { return (kinds_ & kinds) != 0; }

  // Objects with this flag survive scene loads (roots only, like the platform engines do).
  bool persistent() const { return persistent_; }

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> component);
  void DetachFromParent();

  World* world_;
  std::string name_;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool persistent_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  unsigned kinds_ = 0;         // ComponentKind bits of the components above
  std::uint64_t serial_ = 0;   // creation order in the world
  std::uint64_t removal_ = 0;  // the world's removal pass that collected it (0: none yet)
  Vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
};

}  // namespace engine
