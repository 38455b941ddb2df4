#include "engine/ui/focus_outline.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

void FocusOutline::Awake() {
  // The outline is only seen: where nothing is drawn it is left hidden.
  if (Engine::Exists() && !Engine::Current().platform().Draws()) StopUpdates();
}

void FocusOutline::Update() {
  if (!outline) return;
  const EventSystem* events = EventSystem::current();
  const bool focused = events && events->currentSelectedGameObject() == &gameObject() && !events->focusFromPointer();
  if (outline->activeSelf() != focused) outline->SetActive(focused);
}

void FocusOutline::OnDisable() {
  if (outline && !outline->destroyed()) outline->SetActive(false);
}

}  // namespace engine
