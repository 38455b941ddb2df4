/*
 * Builds a gate's mesh by tracing the opening's outline around the origin, clamped to the panel's
 * half extents less the rim, and handing it with the thickness to MeshBuilder::PiercedPanel, which
 * makes the solid.
 */
#include "scenes/gate_panel_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/mesh_builder.hpp"

namespace game {

std::shared_ptr<engine::Mesh> GatePanel(HoleShape shape, engine::Vec2 panelSize, float thickness, float holeSize) {
  using engine::Vec2;
  constexpr float kPi = 3.14159265358979f;
  const Vec2 half = panelSize * 0.5f;
  const float rim = std::min(panelSize.x, panelSize.y) * 0.04f;
  // The opening's outline, counter-clockwise, sized to leave a rim.
  std::vector<Vec2> hole;
  switch (shape) {
    case HoleShape::Circle: {
      const float r = std::min(holeSize * 0.5f, std::min(half.x, half.y) - rim);
      for (int k = 0; k < kCircleSegments; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / kCircleSegments;
        hole.emplace_back(r * std::cos(a), r * std::sin(a));
      }
      break;
    }
    case HoleShape::Triangle: {
      // The triangle is equilateral, so half its base is height / sqrt(3); the second limit is
      // that width rule solved for height. On a 4 x 4 panel the rim is 0.16, the limits are 3.68
      // and about 3.19, and the base decides.
      const float maxHeight = std::min(2.0f * (half.y - rim), (half.x - rim) * std::sqrt(3.0f));
      const float height = std::min(holeSize, maxHeight);
      const float sideHalf = height / std::sqrt(3.0f);
      hole = {{sideHalf, -height * 0.5f}, {0.0f, height * 0.5f}, {-sideHalf, -height * 0.5f}};
      break;
    }
    case HoleShape::Rectangle: {
      const float s = std::min(holeSize * 0.5f, std::min(half.x, half.y) - rim);
      hole = {{s, -s}, {s, s}, {-s, s}, {-s, -s}};
      break;
    }
  }
  return engine::MeshBuilder::PiercedPanel(panelSize, thickness, hole, shape == HoleShape::Circle);
}

}  // namespace game
