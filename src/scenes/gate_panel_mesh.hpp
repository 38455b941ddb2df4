#pragma once
#include <memory>

#include "engine/math/types.hpp"
#include "engine/render/mesh.hpp"

namespace game {

// The opening of a gate: one of the figure's three shapes.
enum class HoleShape { Circle, Triangle, Rectangle };

// Segments of a gate's round hole: smooth at any size a gate is seen at.
inline constexpr int kCircleSegments = 48;

// A gate's panel: standing in the XY plane, `thickness` deep along Z, with an opening of
// `shape` through its middle. `holeSize` is the circle's diameter, the square's side, or the
// triangle's height (the triangle points up). The opening is held to leave a rim.
std::shared_ptr<engine::Mesh> GatePanel(HoleShape shape, engine::Vec2 panelSize, float thickness, float holeSize);

}  // namespace game
