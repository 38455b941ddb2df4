#include "engine/ui/focus_outline.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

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
