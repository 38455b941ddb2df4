#pragma once
#include <memory>

#include "gameplay/game_manager.hpp"

namespace engine {
class GameObject;
class Material;
class World;
}  // namespace engine

namespace game {

// The road block template's measures (world units). A block's top is a unit square one unit
// below the figure's path; its body runs on down as a pillar that melts into the background.
// A gate is a thick panel standing across the road, wider than it, its opening centred on the
// path so the figure passes through the middle; the panel's foot reaches below the road's top,
// so beside the road it shows as two posts the road runs between.
namespace block_look {
inline constexpr float kBevel = 0.07f;
inline constexpr float kPillarHeight = 5.0f;  // from the top down
inline constexpr float kPanelWidth = 1.56f;
inline constexpr float kPanelHeight = 1.56f;
inline constexpr float kPanelCentreY = 1.0f;  // above the block's centre: on the path
inline constexpr float kPanelThickness = 0.2f;
inline constexpr float kHoleSize = 0.74f;  // circle diameter, square side, triangle height
// The volume that judges the gate: from the block's top up past the figure, a little wider
// than the figure, so it is entered just before the figure reaches the panel.
inline constexpr float kVolumeSide = 0.6f;
inline constexpr float kVolumeHeight = 1.0f;
}  // namespace block_look

// Builds one block: body Cube0 (drawn with the road material), the three gate shapes SPHERE,
// RECTANGLE, TRIANGLE (each a panel with an opening of its shape and a ShapeElement; facing
// along x, so width-stretch gates stand across the road as made and depth-stretch gates are
// turned a quarter), the trigger volume, and the trace decorations.
engine::GameObject& BuildBlock(engine::World& world, const std::shared_ptr<engine::Material>& roadMaterial,
                               const std::shared_ptr<engine::Material>& gateMaterial);

// The template the run controller clones for every block.
GameManager::CubePrefab BlockPrefab(std::shared_ptr<engine::Material> roadMaterial);

}  // namespace game
