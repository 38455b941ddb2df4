/*
 * Keeps one shared main-camera pointer, cleared on disable without falling back to another camera.
 */
#include "engine/render/camera.hpp"

namespace engine {

Camera* Camera::main() { return main_; }

void Camera::OnEnable() {
  if (isMain) main_ = this;
}

void Camera::OnDisable() {
  if (main_ == this) main_ = nullptr;
}

}  // namespace engine
