/*
 * Checks generated meshes by their geometry instead of against stored vertex lists. One table of
 * shapes, each with a factory and the properties expected of it, feeds two parameterised suites:
 * one for what holds for open and closed shapes alike, and a stricter one for closed shapes, which
 * looks at edge pairing, enclosed volume and what lies on either side of a face. The plain tests
 * at the end pin counts, orientation and identity for single shapes.
 */
#include "engine/render/mesh_builder.hpp"

#include "support/mesh_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

using namespace testing_support::mesh;

// Hole outlines for the pierced panel, counter-clockwise around the centre.
std::vector<Vec2> Polygon(int corners, float radius, float turn = 0.0f) {
  std::vector<Vec2> out;
  for (int k = 0; k < corners; ++k) {
    // Corner k sits at turn plus k/corners of a full circle: 3 corners with a turn of pi/2 fall at
    // 90, 210 and 330 degrees, a triangle with its point up.
    const float a = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(corners);
    out.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return out;
}

struct Case {
  std::string name;
  // A factory and not a finished mesh, so building happens inside the running test and not while
  // the suites are registered.
  std::function<std::shared_ptr<Mesh>()> make;
  // False for sheets such as Disc and Quad, whose rim edges have no second triangle.
  bool closed;
  bool flat;    // every vertex normal is its face's normal
  Vec3 extent;  // expected full size of the bounding box
};

std::vector<Case> AllMeshes() {
  // Height of an equilateral triangle of side 1.2, about 1.039.
  const float triHeight = 1.2f * std::sqrt(3.0f) / 2.0f;
  return {
      {"Box",
       [] {
         return MeshBuilder::Box({1.0f, 2.0f, 3.0f});
       },
       true,
       true,
       {1, 2, 3}},
      {"BeveledBox",
       [] {
         return MeshBuilder::BeveledBox({1.0f, 1.0f, 1.0f}, 0.08f);
       },
       true,
       true,
       {1, 1, 1}},
      {"BeveledBoxFlatSlab",
       [] {
         return MeshBuilder::BeveledBox({2.0f, 0.5f, 1.0f}, 0.1f);
       },
       true,
       true,
       {2, 0.5f, 1}},
      {"BeveledBoxHugeBevel",
       [] {
         // The bevel is far larger than the box, yet the result must still measure 1x1x1 without
         // collapsed triangles, so the builder has to limit it.
         return MeshBuilder::BeveledBox({1.0f, 1.0f, 1.0f}, 5.0f);
       },
       true,
       true,
       {1, 1, 1}},
      {"Sphere", [] { return MeshBuilder::Sphere(0.5f, 24); }, true, false, {1, 1, 1}},
      {"SphereOctahedron", [] { return MeshBuilder::Sphere(1.0f, 4); }, true, false, {2, 2, 2}},
      {"TriangularPrism", [] { return MeshBuilder::TriangularPrism(1.2f, 0.4f); }, true, true, {1.2f, triHeight, 0.4f}},
      {"RectPrism",
       [] {
         return MeshBuilder::RectPrism({0.8f, 0.6f}, 0.3f);
       },
       true,
       true,
       {0.8f, 0.6f, 0.3f}},
      {"Disc", [] { return MeshBuilder::Disc(0.5f, 32); }, false, true, {1, 0, 1}},
      {"Quad",
       [] {
         return MeshBuilder::Quad({2.0f, 1.0f});
       },
       false,
       true,
       {2, 1, 0}},
      {"PiercedRound",
       [] {
         return MeshBuilder::PiercedPanel({2.0f, 1.6f}, 0.2f, Polygon(48, 0.5f), true);
       },
       true,
       false,
       {2, 1.6f, 0.2f}},
      {"PiercedTriangle",
       [] {
         return MeshBuilder::PiercedPanel({2.0f, 1.6f}, 0.2f, Polygon(3, 0.5f, std::numbers::pi_v<float> / 2), false);
       },
       true,
       true,
       {2, 1.6f, 0.2f}},
      {"PiercedSquare",
       [] {
         return MeshBuilder::PiercedPanel({1.0f, 1.0f}, 0.1f,
                                          {{0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {-0.3f, -0.3f}}, false);
       },
       true,
       true,
       {1, 1, 0.1f}},
  };
}

// GoogleTest finds this by argument-dependent lookup and prints the shape's name in failures
// instead of the parameter's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> ClosedMeshes() {
  std::vector<Case> out;
  for (auto& c : AllMeshes())
    if (c.closed) out.push_back(c);
  return out;
}

class EveryMesh : public ::testing::TestWithParam<Case> {};
class ClosedMesh : public ::testing::TestWithParam<Case> {};

TEST_P(EveryMesh, IndicesAreValidTrianglesWithUnitNormals) {
  const auto mesh = GetParam().make();
  ASSERT_FALSE(mesh->indices.empty());
  EXPECT_EQ(mesh->indices.size() % 3, 0u);
  // Stops the test at a bad index, before the triangles below are looked up through it.
  for (auto i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
  for (const Vertex& v : mesh->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  for (const Tri& t : Triangles(*mesh)) EXPECT_GT(glm::length(t.Normal()), 1e-9) << "degenerate triangle";
}

TEST_P(EveryMesh, WindingAgreesWithTheNormals) {
  const Case& c = GetParam();
  const auto mesh = c.make();
  for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
    const Vertex* v[3] = {&mesh->vertices[mesh->indices[i]], &mesh->vertices[mesh->indices[i + 1]],
                          &mesh->vertices[mesh->indices[i + 2]]};
    const Vec3 face = glm::normalize(glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position));
    // Flat shapes may be off by about 2.6 degrees. Smooth ones get 60, as a shared normal leans
    // away from the faces around it: at an octahedron's corner the dot product is 1/sqrt(3), about
    // 0.577.
    for (const Vertex* x : v) EXPECT_GT(glm::dot(face, x->normal), c.flat ? 0.999f : 0.5f) << "triangle " << i / 3;
  }
}

TEST_P(EveryMesh, BoundsMatchTheRequestedSizeAroundTheOrigin) {
  const Case& c = GetParam();
  const auto mesh = c.make();
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vertex& v : mesh->vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(hi[k] - lo[k], c.extent[k], 1e-4f) << "axis " << k;
    // hi + lo is twice the centre, so zero means centred on this axis.
    EXPECT_NEAR(hi[k] + lo[k], 0.0f, 1e-4f) << "axis " << k << " not centred";
  }
}

TEST_P(ClosedMesh, IsWatertightAndFacesOutwards) {
  const auto mesh = GetParam().make();
  // Every directed edge has exactly one opposite twin: closed, no T-junctions, consistent winding.
  using Key = std::tuple<long, long, long>;
  // Faces can keep their own copies of a corner, as Box does with 24 vertices for 8 corners, so
  // edges are matched by position and not by index. Rounding to 1e-5 absorbs float noise between
  // copies: 0.5 becomes 50000.
  auto key = [](Vec3 p) { return Key(std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)); };
  std::map<std::pair<Key, Key>, int> edges;
  for (std::size_t i = 0; i < mesh->indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      const Vec3 a = mesh->vertices[mesh->indices[i + e]].position;
      const Vec3 b = mesh->vertices[mesh->indices[i + (e + 1) % 3]].position;
      ++edges[{key(a), key(b)}];
    }
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << "directed edge used twice";
    const auto twin = edges.find({edge.second, edge.first});
    EXPECT_TRUE(twin != edges.end() && twin->second == 1) << "edge without its opposite";
  }
  // Positive enclosed volume: the faces point out, not in.
  double volume = 0;
  // Each triangle spans a tetrahedron with the origin, of signed volume a.(b x c)/6. Over a closed
  // surface the parts outside the shape cancel, and the sum is positive when the winding faces
  // out.
  for (const Tri& t : Triangles(*mesh)) volume += glm::dot(t.a, glm::cross(t.b, t.c)) / 6.0;
  EXPECT_GT(volume, 0.0);
  // And locally: just in front of every face is outside, just behind it inside.
  const auto tris = Triangles(*mesh);
  for (std::size_t i = 0; i < tris.size(); ++i) {
    const glm::dvec3 centre = (tris[i].a + tris[i].b + tris[i].c) / 3.0;
    const glm::dvec3 n = glm::normalize(tris[i].Normal());
    // The step of 1e-4 is tiny next to the thinnest panel, 0.1, so a probe behind one face does
    // not come out at the other.
    EXPECT_FALSE(Inside(tris, centre + n * 1e-4)) << "triangle " << i << " faces inwards";
    EXPECT_TRUE(Inside(tris, centre - n * 1e-4)) << "triangle " << i << " has nothing behind it";
  }
}

// The returned name becomes part of the test's name, so names in the table must be unique and
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(MeshBuilder, EveryMesh, ::testing::ValuesIn(AllMeshes()),
                         [](const auto& row) { return row.param.name; });
INSTANTIATE_TEST_SUITE_P(MeshBuilder, ClosedMesh, ::testing::ValuesIn(ClosedMeshes()),
                         [](const auto& row) { return row.param.name; });

TEST(MeshBuilder, BoxVolumeAndFlatFacesAreExact) {
  const auto box = MeshBuilder::Box({1.0f, 2.0f, 3.0f});
  // Faces share no corners: 6 * 4 = 24 vertices, and 6 faces * 2 triangles * 3 = 36 indices.
  EXPECT_EQ(box->vertices.size(), 24u);
  EXPECT_EQ(box->indices.size(), 36u);
  double volume = 0;
  for (const Tri& t : Triangles(*box)) volume += glm::dot(t.a, glm::cross(t.b, t.c)) / 6.0;
  EXPECT_NEAR(volume, 6.0, 1e-5);
}

TEST(MeshBuilder, BevelOfZeroIsAPlainBox) {
  EXPECT_EQ(MeshBuilder::BeveledBox({1, 1, 1}, 0.0f)->vertices.size(), MeshBuilder::Box({1, 1, 1})->vertices.size());
  const auto beveled = MeshBuilder::BeveledBox({1, 1, 1}, 0.1f);
  // The 6 faces and 12 edge strips are quads of 6 indices, the 8 corners single triangles: 108 +
  // 24 = 132.
  EXPECT_EQ(beveled->indices.size(), (6u + 12u) * 6u + 8u * 3u);
}

TEST(MeshBuilder, TrianglePointsUpWithEqualSides) {
  const auto prism = MeshBuilder::TriangularPrism(1.0f, 0.5f);
  Vec3 top(0, -1e9f, 0);
  for (const Vertex& v : prism->vertices)
    if (v.position.y > top.y) top = v.position;
  EXPECT_NEAR(top.x, 0.0f, 1e-6f);
  // The front face (+Z) is an equilateral triangle of side 1.
  std::vector<Vec3> front;
  for (const Vertex& v : prism->vertices)
    if (v.normal.z > 0.99f) front.push_back(v.position);
  // The normal filter leaves out the copies of these corners that belong to the side walls, so
  // three remain.
  ASSERT_EQ(front.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(front[i] - front[(i + 1) % 3]), 1.0f, 1e-5f);
}

TEST(MeshBuilder, DiscFacesUp) {
  const auto disc = MeshBuilder::Disc(0.5f, 16);
  for (const Tri& t : Triangles(*disc)) EXPECT_GT(t.Normal().y, 0.0);
  for (const Vertex& v : disc->vertices) EXPECT_LE(glm::length(v.position), 0.5f + 1e-6f);
}

TEST(MeshBuilder, EveryMeshHasItsOwnId) {
  const auto a = MeshBuilder::Box({1, 1, 1});
  const auto b = MeshBuilder::Box({1, 1, 1});
  EXPECT_NE(a->id, b->id);
}

}  // namespace
}  // namespace engine
