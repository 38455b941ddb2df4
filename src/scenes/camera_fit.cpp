#include "scenes/camera_fit.hpp"

#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "scenes/camera_rig.hpp"

namespace game {

void CameraFit::Awake() {
  camera_ = gameObject().GetComponent<engine::Camera>();
  Update();
}

void CameraFit::Update() {
  if (!camera_) return;
  auto& e = engine::Engine::Current();
  const engine::Vec2 display = e.platform().DisplaySize();
  const float aspect = display.y > 0.0f ? display.x / display.y : 0.0f;
  if (aspect == aspect_ || e.tweens().IsTweening(camera_)) return;
  aspect_ = aspect;
  camera_->orthographicSize = camera_rig::OrthoSizeFor(aspect);
}

}  // namespace game
