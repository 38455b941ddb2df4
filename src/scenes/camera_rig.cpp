/*
 * Builds one fixed set of view axes on first use and converts between world offsets and view units
 * by projecting on them.
 */
#include "scenes/camera_rig.hpp"

#include <algorithm>

namespace game::camera_rig {

namespace {
glm::quat MakeRotation() {
  const glm::quat yaw = glm::angleAxis(glm::radians(kYawDegrees), engine::Vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(glm::radians(-kPitchDegrees), engine::Vec3(1, 0, 0));
  return yaw * pitch;
}
// The rig never turns: its axes are worked out once (the camera framing asks for them dozens of
// times a frame).
struct Axes {
  // Must stay first: members initialise in declaration order, and the axes below are made from it.
  glm::quat rotation = MakeRotation();
  engine::Vec3 forward = rotation * engine::Vec3(0, 0, -1);
  engine::Vec3 right = rotation * engine::Vec3(1, 0, 0);
  engine::Vec3 up = rotation * engine::Vec3(0, 1, 0);
};
const Axes& TheAxes() {
  static const Axes axes;
  return axes;
}
}  // namespace

glm::quat Rotation() { return TheAxes().rotation; }
engine::Vec3 Forward() { return TheAxes().forward; }
engine::Vec3 Right() { return TheAxes().right; }
engine::Vec3 Up() { return TheAxes().up; }

engine::Vec3 PositionFor(engine::Vec3 focus) { return focus - Forward() * kDistance; }

float OrthoSizeFor(float aspect) {
  // The negation also catches NaN, which a plain <= 0 test would let through.
  if (!(aspect > 0.0f)) aspect = 9.0f / 16.0f;
  const float half = kShortSide * 0.5f;
  // Upright at 9:16, 3.8 / 0.5625 gives about 6.76, so the half width stays 3.8.
  return aspect < 1.0f ? half / aspect : half;
}

engine::Vec2 ToView(engine::Vec3 offset) { return engine::Vec2(glm::dot(offset, Right()), glm::dot(offset, Up())); }

engine::Vec3 FromView(engine::Vec2 offset) { return Right() * offset.x + Up() * offset.y; }

}  // namespace game::camera_rig
