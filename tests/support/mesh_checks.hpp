#pragma once
// Geometry checks on meshes: triangles, ray hits, inside or out.
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.hpp"

namespace testing_support::mesh {

struct Tri {
  glm::dvec3 a, b, c;
  glm::dvec3 Normal() const { return glm::cross(b - a, c - a); }
};

inline std::vector<Tri> Triangles(const engine::Mesh& m) {
  std::vector<Tri> out;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
    out.push_back({glm::dvec3(m.vertices[m.indices[i]].position), glm::dvec3(m.vertices[m.indices[i + 1]].position),
                   glm::dvec3(m.vertices[m.indices[i + 2]].position)});
  return out;
}

// Möller-Trumbore; counts hits at any distance along the whole line when `line` is set.
inline bool Hits(const Tri& t, glm::dvec3 origin, glm::dvec3 dir, bool line = false) {
  const glm::dvec3 e1 = t.b - t.a, e2 = t.c - t.a;
  const glm::dvec3 p = glm::cross(dir, e2);
  const double det = glm::dot(e1, p);
  if (std::fabs(det) < 1e-14) return false;
  const glm::dvec3 s = origin - t.a;
  const double u = glm::dot(s, p) / det;
  if (u < 0 || u > 1) return false;
  const glm::dvec3 q = glm::cross(s, e1);
  const double v = glm::dot(dir, q) / det;
  if (v < 0 || u + v > 1) return false;
  return line || glm::dot(e2, q) / det > 0;
}

inline int CountHits(const std::vector<Tri>& tris, glm::dvec3 origin, glm::dvec3 dir, bool line = false) {
  int n = 0;
  for (const Tri& t : tris) n += Hits(t, origin, dir, line) ? 1 : 0;
  return n;
}

// Odd number of crossings along an oblique ray: inside a closed mesh.
inline bool Inside(const std::vector<Tri>& tris, glm::dvec3 p) {
  return CountHits(tris, p, glm::normalize(glm::dvec3(0.3137, 0.5219, 0.7931))) % 2 == 1;
}

// Volume enclosed by a closed mesh (positive when its faces point out).
inline double Volume(const std::vector<Tri>& tris) {
  double volume = 0;
  for (const Tri& t : tris) volume += glm::dot(t.a, glm::cross(t.b, t.c)) / 6.0;
  return volume;
}

}  // namespace testing_support::mesh
