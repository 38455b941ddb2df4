#include "scenes/game_scene.hpp"

#include "engine/scene/world.hpp"

namespace game {

void BuildGameScene(engine::World& world) { world.CreateObject("GameRoot"); }

}  // namespace game
