#pragma once

namespace engine {
class World;
}

namespace game {

// The first scene of a launch: the objects that live for the whole launch, then start-up.
void BuildLoadingScene(engine::World& world);

}  // namespace game
