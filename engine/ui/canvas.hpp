#pragma once
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Root of an interface tree, drawn over the 3D scene. The canvas scales its reference
// resolution to the display, matching width or height by `matchWidthOrHeight` (0 width, 1 height).
class Canvas : public Component {
 public:
  using KindClass = Canvas;
  static constexpr unsigned kKind = kKindCanvas;
  unsigned KindBits() const override { return kKind; }
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Canvas units per display pixel, and the canvas size in its own units.
  float ScaleFor(Vec2 display) const;
  Vec2 SizeFor(Vec2 display) const { return display / ScaleFor(display); }
};

}  // namespace engine
