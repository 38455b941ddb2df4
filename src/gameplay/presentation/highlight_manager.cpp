/*
 * Switches a shared list of highlight objects off together; the caller then shows its own, as
 * OnSelectSound does after Unhighlight, so that order matters.
 */
#include "gameplay/presentation/highlight_manager.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace game {

void HighlightManager::Awake() {
  _instance = this;
  if (!created_) {
    gameObject().world().DontDestroyOnLoad(gameObject());
    created_ = true;
  }
}

void HighlightManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void HighlightManager::Unhighlight() {
  for (auto* h : Highlights)
    if (h) h->SetActive(false);
}

}  // namespace game
