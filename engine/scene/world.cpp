#include "engine/scene/world.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

World::~World() { Clear(); }

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  o.serial_ = nextObjectSerial_++;
  ++hierarchyVersion_;
  if (parent) o.SetParent(parent, false);
  return o;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->activeInHierarchy() && o->name_ == name) return o.get();
  return nullptr;
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->persistent_ = true;
}

void World::EndBatch() {
  if (--batchDepth_ == 0) FlushPending();
}

void World::IndexAdd(Component& c) {
  c.serial_ = nextComponentSerial_++;
  // By the address of the type's record first (a pointer's hash); the name's hash only for a
  // record not seen before.
  const std::type_info& info = typeid(c);
  auto known = bucketOfInfo_.find(&info);
  if (known == bucketOfInfo_.end()) {
    const std::type_index type(info);
    auto [at, made] = bucketOf_.try_emplace(type, buckets_.size());
    if (made) buckets_.push_back(TypeBucket{type, {}});
    known = bucketOfInfo_.emplace(&info, at->second).first;
  }
  auto& items = buckets_[known->second].items;
  assert(std::find(items.begin(), items.end(), &c) == items.end() && "a component attached twice");
  // Nearly always the newest: inserted from the back.
  auto pos = items.end();
  while (pos != items.begin() && Before(c, **(pos - 1))) --pos;
  items.insert(pos, &c);
}

void World::IndexRemoveDoomed() {
  for (auto& bucket : buckets_)
    std::erase_if(bucket.items, [](const Component* c) { return c->owner_->destroyPending_; });
}

void World::OnComponentAttached(Component& c) {
  ++componentsVersion_;
  components_.push_back(&c);
  IndexAdd(c);
  if (batchDepth_ > 0 || !c.owner_->activeInHierarchy()) {
    pendingAwake_.push_back(&c);
    return;
  }
  Wake(c);
}

void World::Wake(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (c.enabled_ && !c.owner_->destroyPending_ && c.owner_->activeInHierarchy()) MakeLive(c);
}

void World::ListUpdater(Component& c) {
  if (!c.updates_ || !c.live_ || !c.started_) return;
  const auto at = std::lower_bound(updaters_.begin(), updaters_.end(), &c,
                                   [](const Component* x, const Component* y) { return x->serial_ < y->serial_; });
  if (at != updaters_.end() && *at == &c) return;
  const std::ptrdiff_t p = at - updaters_.begin();
  updaters_.insert(at, &c);
  // Behind the pass (it came live after its turn): its first Update is the next frame's.
  if (updating_ && p <= updateAt_) ++updateAt_;
}

void World::UnlistUpdater(Component& c) {
  if (!c.updates_) return;
  const auto at = std::lower_bound(updaters_.begin(), updaters_.end(), &c,
                                   [](const Component* x, const Component* y) { return x->serial_ < y->serial_; });
  if (at == updaters_.end() || *at != &c) return;
  const std::ptrdiff_t p = at - updaters_.begin();
  updaters_.erase(at);
  if (updating_ && p <= updateAt_) --updateAt_;
}

void World::MakeLive(Component& c) {
  if (c.live_) return;
  c.live_ = true;
  ListUpdater(c);
  c.OnEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
}

void World::FlushPending() {
  if (batchDepth_ > 0) return;
  // Awake may add components; index the list so new entries are handled in this pass.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (!c || c->owner_->destroyPending_ || c->awoken_) continue;
    if (c->owner_->activeInHierarchy()) Wake(*c);
  }
  pendingAwake_.clear();
}

void World::OnActiveChanged(GameObject& object, bool nowActive) {
  if (batchDepth_ > 0) return;
  SetLive(object, nowActive, true);
}

void World::SetLive(GameObject& o, bool live, bool root) {
  // Below the object that changed, a hidden child keeps its own (inactive) state.
  if ((!root && !o.activeSelf_) || o.destroyPending_) return;
  // Copy: a handler may add components to this object.
  const std::size_t n = o.components_.size();
  for (std::size_t i = 0; i < n && i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (live) {
      Wake(c);
    } else if (c.live_) {
      c.live_ = false;
      UnlistUpdater(c);
      c.OnDisable();
    }
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) SetLive(*o.children_[i], live, false);
}

void World::OnEnabledChanged(Component& c) {
  if (!c.awoken_ || c.owner_->destroyPending_ || !c.owner_->activeInHierarchy()) return;
  if (c.enabled_) {
    MakeLive(c);
  } else if (c.live_) {
    c.live_ = false;
    UnlistUpdater(c);
    c.OnDisable();
  }
}

void World::RunStarts() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    c->startQueued_ = false;
    if (c->owner_->destroyPending_ || !c->live_ || c->started_) continue;
    c->started_ = true;
    ListUpdater(*c);
    c->Start();
  }
  pendingStart_.clear();
}

void World::RunUpdates() {
  // Every live, started component with an Update, in attach order, each as it stands when its
  // turn comes: one that comes live ahead of the pass is updated in it, one attached during the
  // pass (it has not started) is not.
  const std::uint64_t attachedBefore = nextComponentSerial_;
  updating_ = true;
  for (updateAt_ = 0; updateAt_ < static_cast<std::ptrdiff_t>(updaters_.size()); ++updateAt_) {
    Component* c = updaters_[static_cast<std::size_t>(updateAt_)];
    if (c->serial_ >= attachedBefore) break;
    if (!c->owner_->destroyPending_) c->Update();
  }
  updating_ = false;
  updateAt_ = -1;
}

void World::Destroy(GameObject& object) { MarkForRemoval(object); }

void World::MarkForRemoval(GameObject& o) {
  if (o.destroyPending_) return;
  ++hierarchyVersion_;
  pendingRemoval_.push_back(&o);
  // Children go with their parent; mark them so that lookups skip them at once.
  std::vector<GameObject*>& stack = markStack_;
  stack.assign(1, &o);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyPending_ = true;
    for (auto* c : g->children_) stack.push_back(c);
  }
}

void World::RemovePending() {
  if (pendingRemoval_.empty()) return;
  // Swapped, so that objects destroyed while these go are kept for the next frame; both
  // lists keep their room, so retiring objects every frame does not allocate.
  removingRoots_.swap(pendingRemoval_);
  RemoveNow(removingRoots_);
  removingRoots_.clear();
}

void World::RemoveNow(const std::vector<GameObject*>& roots) {
  // Scratch lists are kept between calls; a removal started from inside another one (an
  // OnDestroy that unloads the scene) gets lists of its own.
  std::vector<GameObject*> ownDoomed, ownStack;
  const bool nested = removing_;
  std::vector<GameObject*>& doomed = nested ? ownDoomed : doomed_;
  std::vector<GameObject*>& stack = nested ? ownStack : removeStack_;
  removing_ = true;
  ++componentsVersion_;
  ++hierarchyVersion_;
  doomed.clear();
  // Collect whole subtrees, children after parents. Each object collected carries this pass's
  // number, so a root given twice or inside another root's subtree is collected once.
  const std::uint64_t pass = ++removalPass_;
  for (auto* r : roots) {
    stack.assign(1, r);
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (g->removal_ == pass) continue;
      g->removal_ = pass;
      doomed.push_back(g);
      g->destroyPending_ = true;
      for (auto* c : g->children_) stack.push_back(c);
    }
  }
  for (auto* g : doomed)
    for (auto& c : g->components_)
      if (c->live_) {
        c->live_ = false;
        UnlistUpdater(*c);
        c->OnDisable();
      }
  for (auto* g : doomed)
    for (auto& c : g->components_) {
      if (c->awoken_) c->OnDestroy();
      if (onComponentRemoved) onComponentRemoved(*c);
    }
  for (auto* g : doomed)
    if (onObjectRemoved) onObjectRemoved(*g);

  auto isDoomed = [](const Component* c) { return c && c->owner_->destroyPending_; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), isDoomed), components_.end());
  IndexRemoveDoomed();
  for (auto& c : pendingAwake_)
    if (isDoomed(c)) c = nullptr;
  for (auto& c : pendingStart_)
    if (isDoomed(c)) c = nullptr;
  // Only what was collected goes now: an object destroyed by one of the handlers above is
  // marked too, but waits in pendingRemoval_ for its own handlers in the next frame (and a
  // child going now leaves such a parent, so the parent holds nothing that is gone).
  auto goesNow = [pass](const GameObject* g) { return g->removal_ == pass; };
  for (auto* g : doomed) {
    if (g->parent_ && !goesNow(g->parent_)) g->DetachFromParent();
  }
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(),
                     [&](const std::unique_ptr<GameObject>& o) { return o->destroyPending_ && goesNow(o.get()); }),
      objects_.end());
  doomed.clear();  // gone now
  removing_ = nested;
}

void World::UnloadScene() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->parent_ && !o->persistent_) {
      if (!o->destroyPending_) MarkForRemoval(*o);
      roots.push_back(o.get());
    }
  // A root given twice is collected once (RemoveNow).
  roots.insert(roots.end(), pendingRemoval_.begin(), pendingRemoval_.end());
  pendingRemoval_.clear();
  RemoveNow(roots);
}

void World::Clear() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->parent_) {
      MarkForRemoval(*o);
      roots.push_back(o.get());
    }
  pendingRemoval_.clear();
  RemoveNow(roots);
}

}  // namespace engine
