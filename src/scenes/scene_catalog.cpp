/*
 * Ties each scene name to the function that builds it, so that a load requested by name finds its
 * builder.
 */
#include "scenes/scene_catalog.hpp"

#include "engine/scene/scenes.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/loading_scene.hpp"

namespace game {

void RegisterScenes(engine::Scenes& scenes) {
  scenes.Register(kLoadingSceneName, BuildLoadingScene);
  scenes.Register(kGameSceneName, BuildGameScene);
}

}  // namespace game
