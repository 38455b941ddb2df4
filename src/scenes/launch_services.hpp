#pragma once

namespace engine {
class World;
}

namespace game {

// The music player (with the click sound) and the focus service, made once per launch and
// kept across scene loads. The loading scene makes them; tests and benchmarks that start
// straight in the game scene make them the same way.
void CreateLaunchServices(engine::World& world);

}  // namespace game
