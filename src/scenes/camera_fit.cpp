#include "scenes/camera_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player.hpp"
#include "gameplay/presentation/reduce_motion.hpp"
#include "scenes/block_prefab.hpp"
#include "scenes/camera_rig.hpp"
#include "scenes/figure_prefab.hpp"

namespace game {

namespace {
using engine::Vec2;
using engine::Vec3;
namespace rig = camera_rig;

// Smooth noise in [-1, 1]: values on whole numbers from a hash, eased between (no jitter).
float Lattice(std::int32_t i, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}
float SmoothNoise(float t, std::uint32_t seed) {
  const float f = std::floor(t);
  const float u = t - f;
  const float s = u * u * (3.0f - 2.0f * u);
  const auto i = static_cast<std::int32_t>(f);
  return Lattice(i, seed) + (Lattice(i + 1, seed) - Lattice(i, seed)) * s;
}

void Grow(Vec2& lo, Vec2& hi, Vec2 p) {
  lo = glm::min(lo, p);
  hi = glm::max(hi, p);
}

// Grows (lo, hi) by where the points base + d - from land in the view, d over the box from
// `dlo` to `dhi`. A view axis adds up each coordinate times a fixed number and rounding keeps
// order, so its least and most over the box fall on the two corners the axis's signs pick:
// the same floats as all eight corners give.
void GrowByBox(Vec2& lo, Vec2& hi, Vec3 base, Vec3 from, Vec3 dlo, Vec3 dhi, Vec3 right, Vec3 up) {
  const auto extent = [&](Vec3 axis, float& least, float& most) {
    const bool x = axis.x >= 0.0f, y = axis.y >= 0.0f, z = axis.z >= 0.0f;
    least = glm::dot(base + Vec3(x ? dlo.x : dhi.x, y ? dlo.y : dhi.y, z ? dlo.z : dhi.z) - from, axis);
    most = glm::dot(base + Vec3(x ? dhi.x : dlo.x, y ? dhi.y : dlo.y, z ? dhi.z : dlo.z) - from, axis);
  };
  Vec2 least, most;
  extent(right, least.x, most.x);
  extent(up, least.y, most.y);
  Grow(lo, hi, least);
  Grow(lo, hi, most);
}

float Ease(float dt, float time) { return time > 0.0f ? 1.0f - std::exp(-dt * 3.0f / time) : 1.0f; }
}  // namespace

void CameraFit::GateBox(const CubeElement& gate, Vec3 from, Vec2& lo, Vec2& hi) {
  using namespace block_look;
  const Vec3 right = rig::Right(), up = rig::Up();
  const Vec3 c = gate.gameObject().position();
  // Where the block will stand once landed (a new one drops in from above).
  const Vec3 base(c.x, -1.0f, c.z);
  lo = Vec2(1e9f);
  hi = Vec2(-1e9f);
  const float across = kPanelWidth * 0.5f, along = kPanelThickness * 0.5f;
  const float bottom = kPanelCentreY - kPanelHeight * 0.5f, top = kPanelCentreY + kPanelHeight * 0.5f;
  GrowByBox(lo, hi, base, from, Vec3(-0.5f), Vec3(0.5f), right, up);
  // The panel, whichever way it faces.
  GrowByBox(lo, hi, base, from, Vec3(-across, bottom, -along), Vec3(across, top, along), right, up);
  GrowByBox(lo, hi, base, from, Vec3(-along, bottom, -across), Vec3(along, top, across), right, up);
}

void CameraFit::FigureBox(Vec2& lo, Vec2& hi) {
  // The largest shape's outline, down to its shadow on the block: the same every frame.
  static const std::pair<Vec2, Vec2> box = [] {
    Vec2 l(1e9f), u(-1e9f);
    const float h = figure_look::kPyramidBase * 0.5f;
    for (float dx : {-h, h})
      for (float dz : {-h, h})
        for (float dy : {figure_look::kShadowY, figure_look::kPyramidHeight * 0.5f})
          Grow(l, u, rig::ToView(Vec3(dx, dy, dz)));
    return std::pair(l, u);
  }();
  lo = box.first;
  hi = box.second;
}

void CameraFit::Awake() {
  camera_ = gameObject().GetComponent<engine::Camera>();
  Update();
}

void CameraFit::Update() {
  if (!camera_) return;
  auto& e = engine::Engine::Current();
  if (!gm_) gm_ = gameObject().world().FindObjectOfType<GameManager>();
  const Vec2 display = e.platform().DisplaySize();
  const float aspect = display.y > 0.0f ? display.x / display.y : 0.0f;
  const bool snap = aspect != aspect_ || size_ <= 0.0f;
  aspect_ = aspect;
  const float dt = static_cast<float>(e.time().deltaTime);
  if (gm_ && gm_->gameOver()) {
    GameOverFrame(aspect, dt);
  } else {
    const Target target = Frame(aspect);
    // A new display shape is framed at once; everything else is eased after.
    offset_ = snap ? target.offset : offset_ + (target.offset - offset_) * Ease(dt, rig::kFollowTime);
    size_ = snap ? target.size : size_ + (target.size - size_) * Ease(dt, rig::kZoomTime);
    // The ease never quite arrives: within half a pixel of where it is going the view is there,
    // or the whole screen would be drawn again for a second of moves nobody can see.
    if (display.y > 0.0f && size_ > 0.0f) {
      const float halfPixel = size_ / display.y;  // the view's half height spans display.y / 2 pixels
      if (glm::length(target.offset - offset_) < halfPixel) offset_ = target.offset;
      if (std::fabs(target.size - size_) < halfPixel) size_ = target.size;
    }
    camera_->minOrthographicSize = 0.0f;
    // A tween drives the size (nothing does during a run; kept for any that might).
    if (!e.tweens().IsTweening(camera_)) camera_->orthographicSize = size_;
  }
  Place();
}

CameraFit::Target CameraFit::Frame(float aspect) const {
  const float base = rig::OrthoSizeFor(aspect);
  const float a = aspect > 0.0f ? aspect : 9.0f / 16.0f;
  Vec2 figLo, figHi;
  FigureBox(figLo, figHi);
  Vec2 lo = figLo, hi = figHi;
  float size = base;
  if (gm_ && gm_->player) {
    const Vec3 p = gm_->player->gameObject().position();
    const Vec3 anchor(p.x, 0.0f, p.z);
    int gates = 0;
    for (CubeElement* b : gm_->nextTargets) {
      if (!b || !b->IsOpenGate()) continue;
      Vec2 gLo, gHi;
      GateBox(*b, anchor, gLo, gHi);
      const Vec2 nLo = glm::min(lo, gLo), nHi = glm::max(hi, gHi);
      // The size that holds this much with the figure kept inside its band.
      const float needH = (nHi.y - nLo.y) * 0.5f + rig::kMargin;
      const float needW = ((nHi.x - nLo.x) * 0.5f + rig::kMargin) / a;
      const float need = std::max({base, needH, needW});
      // The first gate always; the second only when it fits the widest view.
      if (gates > 0 && need > base * rig::kMostZoomOut) break;
      lo = nLo;
      hi = nHi;
      size = std::min(need, base * rig::kMostZoomOut);
      if (++gates == 2) break;
    }
  }
  const float halfH = size, halfW = size * a;
  // Across: the middle of what is framed, the figure kept off the edges.
  const float sideRoom = halfW * (1.0f - 2.0f * rig::kFigureSide);
  const float cx = std::clamp((lo.x + hi.x) * 0.5f, -sideRoom, sideRoom);
  // Up: the figure a third of the way up, raised or lowered (within its band) for the gates.
  const auto centreFor = [&](float share) { return halfH * (1.0f - 2.0f * share); };
  float cy = centreFor(rig::kFigureHeight);
  cy = std::max(cy, hi.y - halfH + rig::kMargin);  // the top of what is framed in view
  cy = std::min(cy, lo.y + halfH - rig::kMargin);  // the figure's shadow too
  cy = std::clamp(cy, centreFor(rig::kFigureHighest), centreFor(rig::kFigureLowest));
  return {Vec2(cx, cy), size};
}

void CameraFit::GameOverFrame(float aspect, float dt) {
  const float a = aspect > 0.0f ? aspect : 9.0f / 16.0f;
  const bool still = ReduceMotion::Enabled();
  if (!over_) {
    over_ = true;
    overFor_ = 0.0f;
    sizeAtOver_ = camera_->orthographicSize;
    trauma_ = 0.0f;
  }
  overFor_ += dt;
  // Frame the figure and the gate it met, both whole, from their middle.
  Vec2 lo, hi;
  FigureBox(lo, hi);
  if (gm_ && gm_->player && gm_->failedGate()) {
    const Vec3 p = gm_->player->gameObject().position();
    Vec2 gLo, gHi;
    GateBox(*gm_->failedGate(), Vec3(p.x, 0.0f, p.z), gLo, gHi);
    lo = glm::min(lo, gLo);
    hi = glm::max(hi, gHi);
  }
  const Vec2 centre = (lo + hi) * 0.5f;
  const Vec2 half = (hi - lo) * 0.5f;
  safeSize_ = std::max(half.y / rig::kGameOverFill, half.x / (rig::kGameOverFill * a));
  // The closest the zoom comes: whole in view, or no closer than where it began.
  const bool holding = overFor_ < kHitStop;
  camera_->minOrthographicSize = holding || still ? sizeAtOver_ : std::min(sizeAtOver_, safeSize_);
  if (!holding) {
    offset_ += (centre - offset_) * Ease(dt, rig::kFollowTime * 0.6f);
    if (trauma_ <= 0.0f && overFor_ - dt < kHitStop) {
      trauma_ = still ? 0.0f : 1.0f;
      // One line a game over: whether the camera shakes and zooms in (not with Reduce motion).
      if (engine::Trace::Enabled()) {
        engine::Trace::Fields f;
        f["op"] = "gameOver";
        f["shake"] = trauma_ > 0.0f;
        f["zoom"] = camera_->minOrthographicSize < sizeAtOver_;
        engine::Trace::Emit("camera", f);
      }
    }
    trauma_ = std::max(0.0f, trauma_ - kTraumaDecayPerSecond * dt);
  }
  const float shake = trauma_ * trauma_;
  const float t = overFor_ * kShakeHz;
  const float amount = kShakeShare * 2.0f * camera_->ViewSize() * std::min(a, 1.0f) * shake;
  shake_ = Vec2(SmoothNoise(t, 1u), SmoothNoise(t, 2u)) * amount;
  roll_ = kShakeRollDegrees * shake * SmoothNoise(t, 3u);
}

void CameraFit::Place() {
  const Vec3 offset = rig::FromView(offset_ + (over_ ? shake_ : Vec2(0.0f)));
  glm::quat rotation = rig::Rotation();
  if (over_) rotation = rotation * glm::angleAxis(glm::radians(roll_), Vec3(0, 0, 1));
  engine::GameObject& o = gameObject();
  o.SetLocalRotation(rotation);
  if (o.parent()) {
    // Riding on the figure: its own position is the figure's.
    o.SetLocalPosition(rig::PositionFor(offset));
    return;
  }
  Vec3 anchor(0.0f);
  if (gm_ && gm_->player) {
    const Vec3 p = gm_->player->gameObject().position();
    anchor = Vec3(p.x, 0.0f, p.z);  // the start drop falls into a still view
  }
  o.SetPosition(rig::PositionFor(anchor + offset));
}

}  // namespace game
