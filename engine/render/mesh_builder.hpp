#pragma once
#include <memory>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

// Procedural meshes. Every mesh is centred on its
// object's origin. Faces are flat-shaded (vertices duplicated per face, so each face carries
// its own outward normal) except the sphere, which is smooth. Closed meshes are watertight:
// faces meet edge to edge, without T-junctions, so nothing cracks when rasterised.
class MeshBuilder {
 public:
  // A box of the given full size.
  static std::shared_ptr<Mesh> Box(Vec3 size);
  // A box whose twelve edges are chamfered by `bevel` (clamped to under half the smallest
  // side): the chamfers catch the light and outline each block.
  static std::shared_ptr<Mesh> BeveledBox(Vec3 size, float bevel);
  // A UV sphere with smooth normals; `segments` around the equator (at least 3), half as
  // many rings.
  static std::shared_ptr<Mesh> Sphere(float radius, int segments);
  // An equilateral triangle of side `side` in the XY plane, pointing up (+Y), extruded along
  // Z by `depth`. Centred on its bounding box, like the triangular hole of a gate.
  static std::shared_ptr<Mesh> TriangularPrism(float side, float depth);
  // A rectangle of `face` in the XY plane extruded along Z by `depth`.
  static std::shared_ptr<Mesh> RectPrism(Vec2 face, float depth);
  // A flat disc facing +Y (a shadow under the figure); one-sided.
  static std::shared_ptr<Mesh> Disc(float radius, int segments);
  // A flat rectangle in the XY plane facing +Z; one-sided.
  static std::shared_ptr<Mesh> Quad(Vec2 size);
  // A flat rectangular panel standing in the XY plane, `thickness` deep along Z, with a
  // through-hole in its middle, inner walls included. `hole` is the hole's outline,
  // counter-clockwise, convex around the panel's centre and inside the panel; with
  // `smoothHole` the hole's wall is shaded smooth (a round hole). Empty for fewer than three
  // points.
  static std::shared_ptr<Mesh> PiercedPanel(Vec2 panelSize, float thickness, const std::vector<Vec2>& hole,
                                            bool smoothHole);
};

}  // namespace engine
