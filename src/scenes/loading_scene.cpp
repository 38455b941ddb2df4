#include "scenes/loading_scene.hpp"

#include "core/global_vars.hpp"
#include "engine/scene/world.hpp"
#include "startup/boot_controller.hpp"

namespace game {

void BuildLoadingScene(engine::World& world) {
  // Objects that live for the whole launch (each makes itself persistent when created).
  auto& state = world.CreateObject("GlobalVars");
  state.AddComponent<GlobalVars>();

  auto& boot = world.CreateObject("Boot");
  boot.AddComponent<BootController>();
}

}  // namespace game
