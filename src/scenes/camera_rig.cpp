#include "scenes/camera_rig.hpp"

#include <algorithm>

namespace game::camera_rig {

glm::quat Rotation() {
  const glm::quat yaw = glm::angleAxis(glm::radians(kYawDegrees), engine::Vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(glm::radians(-kPitchDegrees), engine::Vec3(1, 0, 0));
  return yaw * pitch;
}

engine::Vec3 Forward() { return Rotation() * engine::Vec3(0, 0, -1); }

engine::Vec3 PositionFor(engine::Vec3 focus) { return focus - Forward() * kDistance; }

float OrthoSizeFor(float aspect) {
  if (!(aspect > 0.0f)) aspect = 9.0f / 16.0f;
  return std::max(kHalfHeightNeeded, kHalfWidthNeeded / aspect);
}

engine::Vec2 ToView(engine::Vec3 offset) {
  const glm::quat r = Rotation();
  return engine::Vec2(glm::dot(offset, r * engine::Vec3(1, 0, 0)), glm::dot(offset, r * engine::Vec3(0, 1, 0)));
}

}  // namespace game::camera_rig
