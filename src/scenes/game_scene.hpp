#pragma once

namespace engine {
class World;
}

namespace game {

// The game scene: the road, the figure, the camera, the in-game labels (and later the menus).
void BuildGameScene(engine::World& world);

}  // namespace game
