/*
 * Switches screens on or off and reports only changes: the object first, then the trace, then the
 * event, so listeners find the new state in place.
 */
#include "engine/ui/screen.hpp"

#include <string>

#include "engine/core/trace.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

void ShowScreen(GameObject* screen, bool shown) {
  if (screen) ShowScreen(screen, shown, screen->name());
}

Event<GameObject*, bool>& ScreenChanges() {
  static Event<GameObject*, bool> changes;
  return changes;
}

void ShowScreen(GameObject* screen, bool shown, std::string_view traceName) {
  // Compares the screen's own flag, so a change under a hidden parent still counts.
  if (!screen || screen->activeSelf() == shown) return;
  screen->SetActive(shown);
  if (Trace::Enabled()) {
    Trace::Fields f;
    f["name"] = std::string(traceName);
    f["shown"] = shown;
    Trace::Emit("screen", f);
  }
  ScreenChanges().Raise(screen, shown);
}

}  // namespace engine
