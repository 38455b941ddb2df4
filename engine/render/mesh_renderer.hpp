#pragma once
#include <memory>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Component {
 public:
  using KindClass = MeshRenderer;
  static constexpr unsigned kKind = kKindMeshRenderer;
  unsigned KindBits() const override { return kKind; }

  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;

  // This renderer's own material: the shared one is copied on first use, so that colouring
  // it changes nothing else.
  Material& material() {
    if (!ownsMaterial_ && sharedMaterial) {
      sharedMaterial = std::make_shared<Material>(*sharedMaterial);
      ownsMaterial_ = true;
    }
    return *sharedMaterial;
  }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownsMaterial_ = false;
  }

 private:
  bool ownsMaterial_ = false;
};

}  // namespace engine
