#pragma once
#include "core/global_vars.hpp"
#include "engine/engine.hpp"
#include "scenes/launch_services.hpp"
#include "startup/game_data.hpp"

namespace testing_support {

// What a finished loading scene leaves for the game scene: the state, the music player and the
// focus service (all kept across scene loads), the embedded game data applied and the per-launch
// set-up run. Null when the embedded game data does not apply.
inline game::GlobalVars* StateAsLoadingLeavesIt(engine::World& world) {
  game::GlobalVars* g = nullptr;
  {
    engine::World::Batch batch(world);
    g = &world.CreateObject("GlobalVars").AddComponent<game::GlobalVars>();
  }
  game::CreateLaunchServices(world);
  if (!game::GameData::Apply(game::GameData::Embedded(), *g)) return nullptr;
  g->IsLoading = game::LoadingState::LoadingDataFinished;
  g->SetData();
  g->IsLoading = game::LoadingState::StartMenus;
  return g;
}

}  // namespace testing_support
