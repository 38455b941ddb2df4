/*
 * Repaints two lists of buttons from colour lists that share one index, the player's ColorIndex,
 * or 0 when there is no GlobalVars. ChangeColors looks up its colours through At before it touches
 * a button, so a missing main colour leaves everything as it was.
 */
#include "gameplay/presentation/color_manager.hpp"

#include "core/global_vars.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace game {

namespace {
// Null for an index outside the list: with three colours, 0 to 2 give a pointer and 3 or -1 give
// null.
const engine::Color* At(const std::vector<engine::Color>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

void ColorManager::Awake() {
  _instance = this;
  if (!created_) {
    gameObject().world().DontDestroyOnLoad(gameObject());
    created_ = true;
  }
}

void ColorManager::OnDestroy() {
  // A later instance may have taken the pointer in its Awake, so only the current holder clears
  // it.
  if (_instance == this) _instance = nullptr;
}

void ColorManager::ChangeColors() {
  const GlobalVars* g = GlobalVars::Instance();
  const int c = g ? g->ColorIndex : 0;
  const engine::Color* normal = At(ButtonColors, c);
  const engine::Color* highlighted = At(HighlightButtonColors, c);
  const engine::Color* inside = At(InsideButtonColors, c);
  if (!normal || !highlighted) {
    engine::Log::Warning("ColorManager: no button colours for colour index " + std::to_string(c));
    return;
  }
  for (auto* o : ButtonsToChange) {
    if (!o) continue;
    if (auto* image = o->GetComponent<engine::Image>()) image->color = *normal;
    if (auto* button = o->GetComponent<engine::Button>()) {
      engine::ColorBlock colors = button->colors;  // every other entry stays
      colors.normalColor = *normal;
      colors.highlightedColor = *highlighted;
      button->colors = colors;
    }
  }
  // The inside colour is optional: without it the main buttons are already repainted and the
  // inside ones keep their look.
  if (!inside) return;
  for (auto* button : InsideButtonsToChange) {
    if (!button) continue;
    engine::ColorBlock colors = button->colors;
    colors.normalColor = *inside;
    colors.highlightedColor = *highlighted;
    button->colors = colors;
  }
}

}  // namespace game
