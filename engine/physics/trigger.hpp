#pragma once
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// An axis-aligned box around its object (scaled by the object's world scale). A box with
// `isTrigger` is a volume; a box that is not is a body that volumes report. Turning the
// component off switches the volume off.
class BoxCollider : public Component {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  bool isTrigger = false;
};

}  // namespace engine
