#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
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

  // Finding components by type goes through an index kept up to date as components are
  // attached and removed, not a scan of every object. The answers are in scene order: by the
  // owners' creation, then by the order the components were attached.

  // The first T on an object active in the hierarchy (not being removed), or null.
  template <class T>
  T* FindObjectOfType() const {
    const Component* best = nullptr;
    for (std::size_t b : BucketsOf<T>())
      for (Component* c : buckets_[b].items)
        if (Findable(*c)) {
          if (!best || Before(*c, *best)) best = c;
          break;  // each bucket is in scene order
        }
    return best ? As<T>(const_cast<Component*>(best)) : nullptr;
  }
  // Every T on objects active in the hierarchy, in scene order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    return Collect<T>(false);
  }
  // Calls visit(T&) for every T on objects not being removed, hidden ones too, in scene order
  // (visit must not add or remove components). One kind of T is walked where it lies.
  template <class T, class F>
  void ForEachOfTypeHiddenToo(F&& visit) const {
    const std::vector<std::size_t>& buckets = BucketsOf<T>();
    if (buckets.size() == 1) {
      for (Component* c : buckets_[buckets.front()].items)
        if (!c->owner_->destroyPending_) visit(*As<T>(c));
      return;
    }
    for (T* c : Collect<T>(true)) visit(*c);
  }
  // Every T on any object still in the world (active or not, also one removed at the end of
  // this frame), in scene order, into `out` (its room is kept).
  template <class T>
  void CollectAll(std::vector<T*>& out) const {
    out.clear();
    for (std::size_t b : BucketsOf<T>())
      for (Component* c : buckets_[b].items) out.push_back(As<T>(c));
    std::sort(out.begin(), out.end(), [](const T* x, const T* y) { return Before(*x, *y); });
  }
  // Counts objects carrying T that are not being removed (active or not).
  template <class T>
  int CountObjectsWith() const {
    int n = 0;
    for (std::size_t b : BucketsOf<T>())
      for (Component* c : buckets_[b].items)
        if (!c->owner_->destroyPending_ && c->owner_->template GetComponent<T>() == As<T>(c)) ++n;
    return n;
  }
  GameObject* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::size_t ObjectCount() const { return objects_.size(); }
  // Changes whenever a component is added or an object removed, so a service can keep a list
  // of components of one kind and rebuild it only then.
  std::uint64_t componentsVersion() const { return componentsVersion_; }
  // Changes whenever an object is made, removed, given another parent or shown or hidden: what
  // is active in the hierarchy changes only with it.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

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
  // The update pass's list: components whose class has an Update, live and started, in
  // attach order (what a pass over every component would call, without visiting the rest).
  void ListUpdater(Component& component);
  void UnlistUpdater(Component& component);

  // The type index: every component under its exact type, each list in scene order; and,
  // per type asked for, which of those lists hold that type (or a type derived from it).
  struct TypeBucket {
    std::type_index type;
    std::vector<Component*> items;
  };
  struct Matches {
    std::vector<std::size_t> buckets;
    std::vector<std::size_t> unknown;  // empty when first looked at: tested when they fill
    std::size_t seen = 0;              // buckets_ looked at so far
  };
  static bool Before(const Component& a, const Component& b) {
    return a.owner_->serial_ != b.owner_->serial_ ? a.owner_->serial_ < b.owner_->serial_ : a.serial_ < b.serial_;
  }
  static bool Findable(const Component& c) { return !c.owner_->destroyPending_ && c.owner_->activeInHierarchy(); }
  // A component of an index bucket of T or of a class derived from it, as a T: a plain cast when
  // it is exactly a T (the common case), the type check only for a derived one.
  template <class T>
  static T* As(Component* c) {
    if constexpr (!std::is_base_of_v<Component, T>) {
      return dynamic_cast<T*>(c);
    } else if constexpr (std::is_final_v<T>) {
      return static_cast<T*>(c);
    } else {
      if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
      return dynamic_cast<T*>(c);
    }
  }
  template <class T>
  const std::vector<std::size_t>& BucketsOf() const {
    Matches& m = matches_[std::type_index(typeid(T))];
    auto holdsT = [this](std::size_t b) { return dynamic_cast<T*>(buckets_[b].items.front()) != nullptr; };
    for (std::size_t i = 0; i < m.unknown.size();) {
      const std::size_t b = m.unknown[i];
      if (buckets_[b].items.empty()) {
        ++i;
        continue;
      }
      if (holdsT(b)) m.buckets.push_back(b);
      m.unknown.erase(m.unknown.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (; m.seen < buckets_.size(); ++m.seen) {
      if (buckets_[m.seen].items.empty())
        m.unknown.push_back(m.seen);
      else if (holdsT(m.seen))
        m.buckets.push_back(m.seen);
    }
    return m.buckets;
  }
  template <class T>
  std::vector<T*> Collect(bool hiddenToo) const {
    std::vector<Component*> found;
    for (std::size_t b : BucketsOf<T>())
      for (Component* c : buckets_[b].items)
        if (hiddenToo ? !c->owner_->destroyPending_ : Findable(*c)) found.push_back(c);
    std::sort(found.begin(), found.end(), [](const Component* x, const Component* y) { return Before(*x, *y); });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(As<T>(c));
    return out;
  }
  void IndexAdd(Component& component);
  void IndexRemoveDoomed();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> updaters_;
  // While the update pass runs: where it is in updaters_, kept in step as the list changes.
  std::ptrdiff_t updateAt_ = -1;
  bool updating_ = false;
  std::vector<TypeBucket> buckets_;
  std::unordered_map<std::type_index, std::size_t> bucketOf_;
  std::unordered_map<const std::type_info*, std::size_t> bucketOfInfo_;
  mutable std::unordered_map<std::type_index, Matches> matches_;
  std::uint64_t nextObjectSerial_ = 1;
  std::uint64_t nextComponentSerial_ = 1;
  std::vector<Component*> pendingAwake_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> pendingRemoval_;
  // Scratch room for removals, kept so that retiring objects does not allocate.
  std::vector<GameObject*> removingRoots_, doomed_, removeStack_, markStack_;
  bool removing_ = false;
  std::uint64_t removalPass_ = 0;  // numbers the removal passes (GameObject::removal_)
  std::uint64_t componentsVersion_ = 0;
  std::uint64_t hierarchyVersion_ = 0;
  int batchDepth_ = 0;
};

}  // namespace engine
