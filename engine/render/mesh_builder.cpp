#include "engine/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Newell's normal of a planar polygon (its length is twice the area).
Vec3 PolygonNormal(const Vec3* pts, int count) {
  Vec3 n(0.0f);
  for (int i = 0; i < count; ++i) {
    const Vec3& a = pts[i];
    const Vec3& b = pts[(i + 1) % count];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

// A convex polygon as a triangle fan, wound counter-clockwise as seen from the side `facing`
// points to. `normals` gives per-vertex normals (smooth walls); null means `facing` itself.
void AddPolygon(Mesh& m, const Vec3* pts, int count, Vec3 facing, const Vec3* normals = nullptr) {
  const bool flip = glm::dot(PolygonNormal(pts, count), facing) < 0.0f;
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int i = 0; i < count; ++i) {
    const int k = flip ? count - 1 - i : i;
    m.vertices.push_back({pts[k], normals ? normals[k] : facing});
  }
  for (int i = 1; i + 1 < count; ++i) {
    m.indices.push_back(base);
    m.indices.push_back(base + static_cast<std::uint32_t>(i));
    m.indices.push_back(base + static_cast<std::uint32_t>(i + 1));
  }
}

void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 facing) {
  const Vec3 pts[4] = {a, b, c, d};
  AddPolygon(m, pts, 4, facing);
}

Vec3 Axis(int axis, float value) {
  Vec3 v(0.0f);
  v[axis] = value;
  return v;
}

// 2D direction of the outside of a counter-clockwise outline's edge a -> b.
Vec2 EdgeOutward(Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  return glm::normalize(Vec2(d.y, -d.x));
}

float Angle(Vec2 p) {
  const float a = std::atan2(p.y, p.x);
  return a < 0.0f ? a + 2.0f * kPi : a;
}

// Where the ray from the origin along `dir` leaves a convex outline around the origin.
Vec2 RayExit(const std::vector<Vec2>& outline, Vec2 dir) {
  float best = 1e30f;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = outline[i];
    const Vec2 e = outline[(i + 1) % n] - p;
    const float den = dir.x * e.y - dir.y * e.x;
    if (std::fabs(den) < 1e-12f) continue;
    const float t = (p.x * e.y - p.y * e.x) / den;
    const float s = (p.x * dir.y - p.y * dir.x) / den;
    if (t > 0.0f && s >= -1e-5f && s <= 1.0f + 1e-5f) best = std::min(best, t);
  }
  return dir * best;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  m->vertices.reserve(24);
  m->indices.reserve(36);
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 c = Axis(axis, s * h[axis]);
      const Vec3 du = Axis(u, h[u]), dv = Axis(v, h[v]);
      AddQuad(*m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, Axis(axis, s));
    }
  }
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::BeveledBox(Vec3 size, float bevel) {
  const float smallest = std::min(size.x, std::min(size.y, size.z));
  const float b = std::clamp(bevel, 0.0f, smallest * 0.49f);
  if (b <= 0.0f) return Box(size);
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  const Vec3 in = h - Vec3(b);
  m->vertices.reserve(6 * 4 + 12 * 4 + 8 * 3);
  m->indices.reserve((6 + 12) * 6 + 8 * 3);

  // The six faces, each shrunk by the bevel.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 c = Axis(axis, s * h[axis]);
      const Vec3 du = Axis(u, in[u]), dv = Axis(v, in[v]);
      AddQuad(*m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, Axis(axis, s));
    }
  }
  // The twelve chamfers, each between two faces and running along the third axis.
  for (int run = 0; run < 3; ++run) {
    const int a = (run + 1) % 3, c = (run + 2) % 3;
    for (float sa : {-1.0f, 1.0f})
      for (float sc : {-1.0f, 1.0f}) {
        const Vec3 onA = Axis(a, sa * h[a]) + Axis(c, sc * in[c]);
        const Vec3 onC = Axis(a, sa * in[a]) + Axis(c, sc * h[c]);
        const Vec3 dr = Axis(run, in[run]);
        AddQuad(*m, onA - dr, onA + dr, onC + dr, onC - dr, glm::normalize(Axis(a, sa) + Axis(c, sc)));
      }
  }
  // The eight corner triangles.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const Vec3 pts[3] = {
            {sx * h.x, sy * in.y, sz * in.z}, {sx * in.x, sy * h.y, sz * in.z}, {sx * in.x, sy * in.y, sz * h.z}};
        AddPolygon(*m, pts, 3, glm::normalize(Vec3(sx, sy, sz)));
      }
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  const int rings = std::max(segments / 2, 2);
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  m->vertices.reserve(static_cast<std::size_t>((rings + 1) * (segments + 1)));
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // Exact poles and an exact seam, so the surface closes without cracks.
    const float y = r == 0 ? 1.0f : r == rings ? -1.0f : std::cos(phi);
    const float ringRadius = (r == 0 || r == rings) ? 0.0f : std::sin(phi);
    for (int j = 0; j <= segments; ++j) {
      const float theta = 2.0f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
      const Vec3 n(ringRadius * std::cos(theta), y, -ringRadius * std::sin(theta));
      m->vertices.push_back({n * radius, n});
    }
  }
  auto at = [&](int r, int j) { return static_cast<std::uint32_t>(r) * columns + static_cast<std::uint32_t>(j); };
  auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = m->vertices[a].position, pb = m->vertices[b].position, pc = m->vertices[c].position;
    const Vec3 outward = pa + pb + pc;
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
    m->indices.insert(m->indices.end(), {a, b, c});
  };
  for (int r = 0; r < rings; ++r)
    for (int j = 0; j < segments; ++j) {
      const std::uint32_t a = at(r, j), b = at(r + 1, j), c = at(r + 1, j + 1), d = at(r, j + 1);
      if (r != 0) tri(a, b, d);
      if (r != rings - 1) tri(b, c, d);
    }
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::TriangularPrism(float side, float depth) {
  auto m = std::make_shared<Mesh>();
  const float hh = side * std::sqrt(3.0f) * 0.25f;  // half the triangle's height
  const float hd = depth * 0.5f;
  const Vec2 outline[3] = {{-side * 0.5f, -hh}, {side * 0.5f, -hh}, {0.0f, hh}};
  for (float s : {-1.0f, 1.0f}) {
    const Vec3 pts[3] = {{outline[0], s * hd}, {outline[1], s * hd}, {outline[2], s * hd}};
    AddPolygon(*m, pts, 3, Vec3(0, 0, s));
  }
  for (int i = 0; i < 3; ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % 3];
    AddQuad(*m, {a, -hd}, {b, -hd}, {b, hd}, {a, hd}, Vec3(EdgeOutward(a, b), 0.0f));
  }
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::RectPrism(Vec2 face, float depth) { return Box(Vec3(face, depth)); }

std::shared_ptr<Mesh> MeshBuilder::Disc(float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  m->vertices.push_back({Vec3(0.0f), Vec3(0, 1, 0)});
  for (int j = 0; j < segments; ++j) {
    const float theta = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    // Counter-clockwise seen from above.
    m->vertices.push_back({Vec3(radius * std::cos(theta), 0.0f, -radius * std::sin(theta)), Vec3(0, 1, 0)});
  }
  for (int j = 0; j < segments; ++j)
    m->indices.insert(m->indices.end(),
                      {0u, static_cast<std::uint32_t>(1 + j), static_cast<std::uint32_t>(1 + (j + 1) % segments)});
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Quad(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  const Vec2 h = size * 0.5f;
  AddQuad(*m, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, Vec3(0, 0, 1));
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::PiercedPanel(Vec2 panelSize, float thickness, const std::vector<Vec2>& hole,
                                                bool smoothHole) {
  auto m = std::make_shared<Mesh>();
  if (hole.size() < 3) return m;
  const Vec2 half = panelSize * 0.5f;
  const float hd = thickness * 0.5f;
  const std::vector<Vec2> outer = {{half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}};

  // Both outlines are convex around the centre, so they are cut along the same rays: one ray
  // through every corner of either. Between two neighbouring rays each outline is a straight
  // edge, which makes every piece of the ring a convex quad and leaves no T-junctions.
  struct Ray {
    float angle;
    Vec2 inner, outer;
    bool innerIsCorner, outerIsCorner;
  };
  std::vector<Ray> rays;
  for (Vec2 p : hole) rays.push_back({Angle(p), p, RayExit(outer, glm::normalize(p)), true, false});
  for (Vec2 q : outer) rays.push_back({Angle(q), RayExit(hole, glm::normalize(q)), q, false, true});
  std::sort(rays.begin(), rays.end(), [](const Ray& a, const Ray& b) { return a.angle < b.angle; });
  // A corner of both outlines on one ray: one cut that keeps each outline's exact corner.
  auto merge = [](Ray& into, const Ray& r) {
    if (r.innerIsCorner) into.inner = r.inner, into.innerIsCorner = true;
    if (r.outerIsCorner) into.outer = r.outer, into.outerIsCorner = true;
  };
  std::vector<Ray> cuts;
  for (const Ray& r : rays) {
    if (!cuts.empty() && r.angle - cuts.back().angle < 1e-5f)
      merge(cuts.back(), r);
    else
      cuts.push_back(r);
  }
  if (cuts.size() > 1 && cuts.front().angle + 2.0f * kPi - cuts.back().angle < 1e-5f) {
    merge(cuts.front(), cuts.back());
    cuts.pop_back();
  }

  const std::size_t n = cuts.size();
  m->vertices.reserve(n * 16);
  m->indices.reserve(n * 24);
  for (std::size_t k = 0; k < n; ++k) {
    const Ray& a = cuts[k];
    const Ray& b = cuts[(k + 1) % n];
    // Front and back of the ring.
    for (float s : {-1.0f, 1.0f})
      AddQuad(*m, {a.inner, s * hd}, {a.outer, s * hd}, {b.outer, s * hd}, {b.inner, s * hd}, Vec3(0, 0, s));
    // Outer side of the panel.
    AddQuad(*m, {a.outer, -hd}, {b.outer, -hd}, {b.outer, hd}, {a.outer, hd}, Vec3(EdgeOutward(a.outer, b.outer), 0));
    // Inner wall of the hole, facing into it. The round hole's wall is smooth.
    const Vec3 wall[4] = {{a.inner, -hd}, {b.inner, -hd}, {b.inner, hd}, {a.inner, hd}};
    const Vec3 facing(-EdgeOutward(a.inner, b.inner), 0.0f);
    if (smoothHole) {
      const Vec3 na(-glm::normalize(a.inner), 0.0f), nb(-glm::normalize(b.inner), 0.0f);
      const Vec3 normals[4] = {na, nb, nb, na};
      AddPolygon(*m, wall, 4, facing, normals);
    } else {
      AddPolygon(*m, wall, 4, facing);
    }
  }
  return m;
}

}  // namespace engine
