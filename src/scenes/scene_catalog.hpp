#pragma once

namespace engine {
class Scenes;
}

namespace game {

// Scene names and build indices, in build order.
inline constexpr const char* kLoadingSceneName = "Loading";  // build index 0
inline constexpr const char* kGameSceneName = "Game";        // build index 1

void RegisterScenes(engine::Scenes& scenes);

}  // namespace game
