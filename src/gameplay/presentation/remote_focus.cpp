/*
 * Moves the interface's focus to a target through a routine that waits one frame, started only
 * when GlobalVars exists and has FIRETV set.
 */
#include "gameplay/presentation/remote_focus.hpp"

#include "core/global_vars.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/event_system.hpp"

namespace game {
namespace {
engine::Routine SelectButtonLater(engine::GameObject* target) {
  co_await engine::NextFrame();
  if (auto* events = engine::EventSystem::current()) {
    // Cleared first, so the target is selected afresh even if it already had the focus.
    events->SetSelectedGameObject(nullptr);
    events->SetSelectedGameObject(target);
  }
}
}  // namespace

void SelectOnTvNextFrame(engine::Component& owner, engine::GameObject* target) {
  const GlobalVars* g = GlobalVars::Instance();
  if (g && g->FIRETV) owner.StartCoroutine(SelectButtonLater(target));
}

}  // namespace game
