#pragma once
#include <glm/gtc/quaternion.hpp>

#include "engine/math/types.hpp"

// The game camera: orthographic, looking down the zig-zag from behind and above the figure,
// so both stretch directions (-x and -z) climb the screen and each block further along the
// road sits higher and further away. It is turned a little past the diagonal towards the
// width stretches: they run longer than the depth stretches, so this keeps the farthest gates
// of both about as far from the middle.
namespace game::camera_rig {

inline constexpr float kYawDegrees = 50.0f;
inline constexpr float kPitchDegrees = 35.264f;  // down from the horizon, as an isometric view
inline constexpr float kDistance = 30.0f;        // back along the view (orthographic: any will do)

// The view's short side spans this much of the world: the figure (0.6 across) and a gate's
// opening (0.74) each come to about 8 % and 10 % of the short side, upright or sideways.
inline constexpr float kShortSide = 7.6f;
// When the figure and the next gates do not fit that, the view widens, up to this much.
inline constexpr float kMostZoomOut = 1.45f;
// Where the figure sits when nothing ahead asks otherwise: a third of the way up the view (the
// road runs up the screen, so most of the view shows what is coming), and how far it may be
// moved for the gates ahead (from the bottom, and from either side, as shares of the view).
inline constexpr float kFigureHeight = 1.0f / 3.0f;
inline constexpr float kFigureLowest = 0.16f;
inline constexpr float kFigureHighest = 0.45f;
inline constexpr float kFigureSide = 0.16f;
// Room kept between what is framed and the view's edge (world units).
inline constexpr float kMargin = 0.3f;
// How quickly the view follows (seconds to close most of the way).
inline constexpr float kFollowTime = 0.35f;
inline constexpr float kZoomTime = 0.6f;

// The closest the game-over zoom comes: the figure and the gate it met fill no more than this
// share of the view's height or width.
inline constexpr float kGameOverFill = 0.62f;

// The background's gradient, and the world heights over which the road's pillars fade into
// it: from just under a block's first unit to the pillar's foot.
inline constexpr float kBackgroundGradient = 0.08f;
inline constexpr float kFadeStartY = -1.4f;
inline constexpr float kFadeEndY = -5.5f;

glm::quat Rotation();
engine::Vec3 Forward();
engine::Vec3 Right();
engine::Vec3 Up();
// Where the camera stands to have `focus` in the middle of the view.
engine::Vec3 PositionFor(engine::Vec3 focus);
// The orthographic size (half height) for a view of this width / height, before any widening.
float OrthoSizeFor(float aspect);
// An offset from the view's centre in view units: x to the right, y up.
engine::Vec2 ToView(engine::Vec3 offset);
// A view offset back in the world (on the view's plane).
engine::Vec3 FromView(engine::Vec2 offset);

}  // namespace game::camera_rig
