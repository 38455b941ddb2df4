#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.hpp"

namespace engine {

// Owns every scene object and drives the components' life cycle. Mutation that would upset
// a running loop (removal) is deferred to the end of the frame.
class World {
 public:
  World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Removal at the end of the frame; removing an object twice does nothing more.
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);

  // While a batch is open, new components are not woken: the scene or prefab builder sets
  // their fields first. Closing the outermost batch wakes them in creation order.
  class Batch {
   public:
    explicit Batch(World& world) : world_(&world) { ++world_->batchDepth_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { world_->EndBatch(); }

   private:
    World* world_;
  };

  template <class T>
  T* FindObjectOfType() const {
    for (auto& o : objects_)
      if (!o->destroyPending_ && o->activeInHierarchy())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyPending_ && o->activeInHierarchy())
        for (auto& c : o->components_)
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Counts objects carrying T that are not being removed (active or not).
  template <class T>
  int CountObjectsWith() const {
    int n = 0;
    for (auto& o : objects_)
      if (!o->destroyPending_ && o->GetComponent<T>()) ++n;
    return n;
  }
  GameObject* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::size_t ObjectCount() const { return objects_.size(); }
  // Changes whenever a component is added or an object removed, so a service can keep a list
  // of components of one kind and rebuild it only then.
  std::uint64_t componentsVersion() const { return componentsVersion_; }

  // Hooks for the engine's services (tweens, routines) to forget what is removed.
  std::function<void(GameObject&)> onObjectRemoved;
  std::function<void(Component&)> onComponentRemoved;

  // Frame phases, called by the engine.
  void FlushPending();
  void RunStarts();
  void RunUpdates();
  void RemovePending();
  // Removes every object that is not persistent, now (scene unload).
  void UnloadScene();
  void Clear();

 private:
  friend class GameObject;
  friend class Component;
  void EndBatch();
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object, bool nowActive);
  void OnEnabledChanged(Component& component);
  void SetLive(GameObject& object, bool live, bool root);
  void Wake(Component& component);
  void MakeLive(Component& component);
  void MarkForRemoval(GameObject& object);
  void RemoveNow(const std::vector<GameObject*>& roots);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> pendingRemoval_;
  // Scratch room for removals, kept so that retiring objects does not allocate.
  std::vector<GameObject*> removingRoots_, doomed_, removeStack_, markStack_;
  bool removing_ = false;
  std::uint64_t componentsVersion_ = 0;
  int batchDepth_ = 0;
};

}  // namespace engine
