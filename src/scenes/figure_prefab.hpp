#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class FigureGhost;
class Player;

// The figure's measures: it floats with its centre on the path (height 0), half a unit above
// the road's top, each shape small enough to pass through any opening with room to spare.
namespace figure_look {
inline constexpr float kSphereRadius = 0.3f;
inline constexpr float kPyramidBase = 0.6f;  // square base; a triangle seen along x or z
inline constexpr float kPyramidHeight = 0.56f;
inline constexpr float kBoxSide = 0.5f;
inline constexpr float kBodySide = 0.4f;   // the box that enters the gates' volumes
inline constexpr float kShadowY = -0.49f;  // just above the block's top (-0.5)
}  // namespace figure_look

// Builds the figure at the origin: the Player with its body box, the three shape objects in
// tap order (SPHERE, TRIANGLE, RECTANGLE) and its two soft shadow discs.
Player& BuildFigure(engine::World& world);
// Builds the ghost of a best run: a translucent copy of the figure's three shapes (in the same
// order), no body and no shadow, hidden until it has a path to follow.
FigureGhost& BuildGhost(engine::World& world);

}  // namespace game
