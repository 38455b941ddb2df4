#pragma once
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Layout of an interface element inside its parent rectangle, in canvas pixels.
// The anchor is a point of the parent (0,0 bottom-left .. 1,1 top-right); the element's
// pivot sits at anchor + anchoredPosition; y grows upwards.
class RectTransform : public Component {
 public:
  using KindClass = RectTransform;
  static constexpr unsigned kKind = kKindRectTransform;
  unsigned KindBits() const override { return kKind; }

  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
  // When set, the element stretches to its parent's rectangle (inset by `size` * -0.5 each side).
  bool stretch = false;
};

}  // namespace engine
