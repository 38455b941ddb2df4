#pragma once
#include <cstdint>

namespace engine {

class GameObject;
class Routine;

// The kinds of component the frame asks every object for, one bit each: the interface's own,
// and what the renderer draws. An object keeps the bits of the components it holds, so looking
// one of these up costs a bit test instead of a type check of every component: the interface
// layout, the pointer, the trace and the renderer ask for them every frame.
enum ComponentKind : unsigned {
  kKindText = 1u << 0,
  kKindCanvas = 1u << 1,
  kKindButton = 1u << 2,
  kKindImage = 1u << 3,
  kKindCanvasGroup = 1u << 4,
  kKindRectTransform = 1u << 5,
  kKindMeshRenderer = 1u << 6,
};
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A behaviour attached to a scene object. The world calls the life-cycle steps in this order:
// Awake (created, when its object is first active) -> OnEnable -> Start (before its first
// Update) -> Update every frame -> OnDisable -> OnDestroy (removal at the end of a frame).
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Awake has run and the component is enabled on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The object entered a trigger volume (or a body entered this object's volume).
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  // The ComponentKind bits this component is (a class with a kind also declares `kKind`).
  virtual unsigned KindBits() const { return 0; }

  // Timed routines owned by this component; they end with it.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

 protected:
  // The component's Update has nothing left to do, for good (on this platform, say): the
  // world's update pass leaves it out from now on.
  void StopUpdates();

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable has run without a matching OnDisable
  bool startQueued_ = false;
  bool updates_ = false;      // its class has an Update of its own (most components have none)
  std::uint64_t serial_ = 0;  // attach order in the world
};

}  // namespace engine
