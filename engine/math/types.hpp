/*
 * Short names for glm's float vectors and 4x4 matrix, and a four-float color that constant
 * expressions can build and compare.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

// Linear RGBA in 0..1, written as sRGB-looking values by the scene designer.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Red is bits 16-23; anything higher is masked off, so alpha comes only from `a`: 0xFF8000 gives
  // 1, 128/255, 0.
  static constexpr Color Hex(unsigned rgb, float a = 1.0f) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, a);
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
