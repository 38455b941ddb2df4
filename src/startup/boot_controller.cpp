/*
 * Fills the game state from the embedded data file, runs its set-up and requests the game scene,
 * moving IsLoading along on the way. The data has to be applied before SetData runs.
 */
#include "startup/boot_controller.hpp"

#include "core/global_vars.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/game_data.hpp"

namespace game {

void BootController::Start() {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) {
    engine::Log::Error("Boot: no game state in the loading scene");
    return;
  }
  // An unreadable file is only logged; start-up goes on with the state as it stands.
  if (!GameData::Apply(GameData::Embedded(), *g)) engine::Log::Error("Boot: the embedded game-data file is unreadable");
  g->IsLoading = LoadingState::LoadingDataFinished;
  g->SetData();
  g->IsLoading = LoadingState::StartMenus;
  engine::Engine::Current().scenes().RequestLoad(kGameSceneName);
}

}  // namespace game
