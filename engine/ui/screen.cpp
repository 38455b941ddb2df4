#include "engine/ui/screen.hpp"

#include <string>

#include "engine/core/trace.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

void ShowScreen(GameObject* screen, bool shown) {
  if (screen) ShowScreen(screen, shown, screen->name());
}

void ShowScreen(GameObject* screen, bool shown, std::string_view traceName) {
  if (!screen || screen->activeSelf() == shown) return;
  screen->SetActive(shown);
  if (!Trace::Enabled()) return;
  Trace::Fields f;
  f["name"] = std::string(traceName);
  f["shown"] = shown;
  Trace::Emit("screen", f);
}

}  // namespace engine
