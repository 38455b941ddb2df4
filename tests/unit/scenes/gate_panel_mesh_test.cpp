// The gates' openings: round, triangular and square holes through the game's gate panels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "scenes/gate_panel_mesh.hpp"
#include "support/mesh_checks.hpp"

namespace {

using engine::Vec2;
using game::GatePanel;
using Hole = game::HoleShape;
using namespace testing_support::mesh;

// Rays along the panel's depth: through the opening nothing is hit; through the panel the
// ray meets its front and its back.
struct HoleCase {
  const char* name;
  Hole shape;
  std::vector<Vec2> open;   // points that must see through
  std::vector<Vec2> solid;  // points that must hit the panel
};

TEST(GatePanel, HoleIsEmptyAndThePanelIsNot) {
  const Vec2 panel(2.0f, 1.6f);
  const float hole = 1.0f;  // circle diameter, square side, triangle height
  const float h = hole * 0.5f;
  const float triSideHalf = hole / std::sqrt(3.0f);
  const std::vector<HoleCase> cases = {
      {"circle",
       Hole::Circle,
       {{0, 0}, {0.47f, 0}, {0, -0.47f}, {0.33f, 0.33f}},
       {{0.53f, 0.02f}, {0.02f, 0.53f}, {0.40f, 0.37f}, {0.95f, 0.75f}}},
      {"rectangle",
       Hole::Rectangle,
       {{0, 0}, {0.48f, 0.48f}, {-0.48f, 0.3f}},
       {{0.52f, 0}, {0, -0.52f}, {0.55f, 0.6f}, {-0.95f, -0.75f}}},
      {"triangle",
       Hole::Triangle,
       {{0, 0}, {0, h - 0.03f}, {triSideHalf - 0.05f, -h + 0.02f}, {-triSideHalf + 0.05f, -h + 0.02f}},
       {{0.02f, h + 0.03f}, {0, -h - 0.03f}, {0.3f, 0.2f}, {-0.3f, 0.2f}, {0.95f, 0.0f}}},
  };
  for (const HoleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tris = Triangles(*GatePanel(c.shape, panel, 0.2f, hole));
    const glm::dvec3 dir(0, 0, -1);
    for (Vec2 p : c.open) EXPECT_EQ(CountHits(tris, {p.x, p.y, 1.0}, dir), 0) << p.x << "," << p.y;
    for (Vec2 p : c.solid) EXPECT_EQ(CountHits(tris, {p.x, p.y, 1.0}, dir), 2) << p.x << "," << p.y;
    // Seen from behind, the same.
    EXPECT_EQ(CountHits(tris, {0.0, 0.0, -1.0}, {0, 0, 1}), 0);
    // A ray across the opening, in the panel's plane, meets the inner walls.
    EXPECT_GE(CountHits(tris, {-5.0, 0.0, 0.0}, {1, 0, 0}), 4);
  }
}

TEST(GatePanel, EnclosedVolumeIsThePanelLessTheHole) {
  const Vec2 panel(2.0f, 1.6f);
  const float t = 0.2f, hole = 1.0f;
  const double n = game::kCircleSegments;
  const double r = hole / 2.0;
  const double circleArea = n / 2.0 * r * r * std::sin(2.0 * std::numbers::pi / n);
  const std::vector<std::pair<Hole, double>> cases = {
      {Hole::Circle, circleArea}, {Hole::Rectangle, hole * hole}, {Hole::Triangle, hole * hole / std::sqrt(3.0)}};
  for (const auto& [shape, area] : cases) {
    double volume = 0;
    for (const Tri& tri : Triangles(*GatePanel(shape, panel, t, hole)))
      volume += glm::dot(tri.a, glm::cross(tri.b, tri.c)) / 6.0;
    EXPECT_NEAR(volume, (panel.x * panel.y - area) * t, 1e-4) << static_cast<int>(shape);
  }
}

TEST(GatePanel, EveryOpeningLeavesAClosedPanelWithTheOpeningHeldInsideTheRim) {
  for (Hole shape : {Hole::Circle, Hole::Triangle, Hole::Rectangle}) {
    const auto tris = Triangles(*GatePanel(shape, {1.0f, 1.0f}, 0.1f, 9.0f));  // far too big an opening
    EXPECT_GT(Volume(tris), 0.0) << "faces point out";
    // The rim stays: just inside the panel's edge is solid.
    EXPECT_EQ(CountHits(tris, {0.48, 0.0137, 1.0}, {0, 0, -1}), 2) << static_cast<int>(shape);
  }
}

}  // namespace
