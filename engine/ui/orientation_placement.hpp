#pragma once
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class RectTransform;

// Two placements of an interface element, one for an upright display and one for a wide one
// (as wide as tall counts as wide); the element takes the one that fits the display, also
// when a window is resized or a tablet turned.
class OrientationPlacement : public Component {
 public:
  struct Place {
    Vec2 anchor{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
  };
  Place portrait;
  Place landscape;

  void Awake() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();

 private:
  RectTransform* rect_ = nullptr;  // found once: an object keeps its rect transform
};

}  // namespace engine
