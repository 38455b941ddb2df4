#pragma once

namespace engine {
class World;
}

namespace game {

// Banner picture widgets the game has (GlobalVars::serverImages): as many cross-promotion
// banners as it can show. An admin file asking for more is held to this many.
inline constexpr int kServerImageCount = 4;

// The first scene of a launch: the objects that live for the whole launch, then start-up.
void BuildLoadingScene(engine::World& world);

}  // namespace game
