#pragma once
#include <glm/gtc/quaternion.hpp>

#include "engine/math/types.hpp"

// The game camera: orthographic, looking down the zig-zag from behind and above the figure,
// so both stretch directions (-x and -z) climb the screen and each block further along the
// road sits higher and further away. It is turned a little past the diagonal towards the
// width stretches: they run longer than the depth stretches, so this keeps the farthest gates
// of both about as far from the middle, and the road can be drawn that much bigger.
namespace game::camera_rig {

inline constexpr float kYawDegrees = 50.0f;
inline constexpr float kPitchDegrees = 35.264f;  // down from the horizon, as an isometric view
inline constexpr float kDistance = 30.0f;        // back along the view (orthographic: any will do)

// Half the view height and half the view width that the gates ahead need around the figure
// (which stays in the middle, so the game-over zoom closes in on it): the block limit keeps
// the road to about ten blocks ahead, and every open gate on it, its block and its panel,
// fits with a few percent to spare.
inline constexpr float kHalfHeightNeeded = 5.4f;
inline constexpr float kHalfWidthNeeded = 5.4f;

// The background's gradient, and the world heights over which the road's pillars fade into
// it: from just under a block's first unit to the pillar's foot.
inline constexpr float kBackgroundGradient = 0.08f;
inline constexpr float kFadeStartY = -1.4f;
inline constexpr float kFadeEndY = -5.5f;

glm::quat Rotation();
engine::Vec3 Forward();
// Where the camera stands to have `focus` in the middle of the view.
engine::Vec3 PositionFor(engine::Vec3 focus);
// The orthographic size (half height) for a view of this width / height.
float OrthoSizeFor(float aspect);
// An offset from the view's centre in view units: x to the right, y up.
engine::Vec2 ToView(engine::Vec3 offset);

}  // namespace game::camera_rig
