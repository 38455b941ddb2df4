/*
 * Answers a focus change with a click and a highlight, then focuses the same button again a frame
 * later. skipSelect links the two steps: the routine sets it and the next OnSelect uses it up.
 */
#include "gameplay/presentation/on_select_sound.hpp"

#include "core/global_vars.hpp"
#include "engine/scene/game_object.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "gameplay/presentation/highlight_manager.hpp"

namespace game {

void OnSelectSound::OnSelect() {
  if (skipSelect) {
    skipSelect = false;  // our own re-focus
    return;
  }
  const GlobalVars* g = GlobalVars::Instance();
  if (!g || g->soundsOn)
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundFX_Click();
  if (auto* highlights = HighlightManager::Instance()) highlights->Unhighlight();
  if (ButtonHighlight) ButtonHighlight->SetActive(true);
  StartCoroutine(SelectButtonLater(this));
}

engine::Routine OnSelectSound::SelectButtonLater(OnSelectSound* self) {
  co_await engine::NextFrame();
  // Set before the focus moves, so that the OnSelect it causes returns early; otherwise each
  // re-focus would start another routine.
  self->skipSelect = true;
  if (auto* events = engine::EventSystem::current()) {
    events->SetSelectedGameObject(nullptr);
    events->SetSelectedGameObject(&self->gameObject());
  }
}

void OnSelectSound::OnDestroy() {
  if (auto* events = engine::EventSystem::current()) events->Forget(gameObject());
}

}  // namespace game
