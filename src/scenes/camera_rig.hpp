#pragma once
#include <glm/gtc/quaternion.hpp>

#include "engine/math/types.hpp"

// The game camera: orthographic, looking down the zig-zag from behind the figure at the
// isometric angle, so both stretch directions (-x and -z) climb the screen at the same slope
// and each block further along the road sits the same step higher.
namespace game::camera_rig {

inline constexpr float kYawDegrees = 45.0f;
inline constexpr float kPitchDegrees = 35.264f;  // down from the horizon: true isometric
inline constexpr float kDistance = 30.0f;        // back along the view (orthographic: any will do)

// Half the view height the road needs: the gates up to ten blocks ahead, landed, and the
// blocks just passed. Half the view width the road needs to either side of the figure: the
// gate of a long straight stretch the figure has just turned into.
inline constexpr float kHalfHeightNeeded = 5.4f;
inline constexpr float kHalfWidthNeeded = 6.3f;

glm::quat Rotation();
engine::Vec3 Forward();
// Where the camera stands to have `focus` in the middle of the view.
engine::Vec3 PositionFor(engine::Vec3 focus);
// The orthographic size (half height) for a view of this width / height.
float OrthoSizeFor(float aspect);
// An offset from the view's centre in view units: x to the right, y up.
engine::Vec2 ToView(engine::Vec3 offset);

}  // namespace game::camera_rig
