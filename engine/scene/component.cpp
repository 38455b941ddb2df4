/*
 * Passes a component's state changes to its object's world and its coroutine calls to the engine's
 * routine service, with the component as owner.
 */
#include "engine/scene/component.hpp"

#include "engine/engine.hpp"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  owner_->world().OnEnabledChanged(*this);
}

void Component::StopUpdates() {
  if (!updates_) return;
  // Unlisting must come before the flag is cleared, since World::UnlistUpdater returns at once
  // when updates_ is false.
  if (owner_) owner_->world().UnlistUpdater(*this);
  updates_ = false;
}

bool Component::isActiveAndEnabled() const { return live_ && !owner_->destroyed(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  return Engine::Current().routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllCoroutines() { Engine::Current().routines().StopOwnedBy(this); }

}  // namespace engine
