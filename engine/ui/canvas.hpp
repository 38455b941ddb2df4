#pragma once
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// A display as wide as it is tall or wider counts as wide: the interface lays out sideways.
inline bool IsWideDisplay(Vec2 display) { return display.x >= display.y; }

// Root of an interface tree, drawn over the 3D scene. The canvas scales its reference
// resolution to the display, matching width or height by `matchWidthOrHeight` (0 width, 1 height).
// It never gets smaller, in its own units, than the least size given for the display's
// orientation: on a display of another shape (a near-square window) it is drawn smaller
// instead, so a layout made for that size always fits.
class Canvas : public Component {
 public:
  using KindClass = Canvas;
  static constexpr unsigned kKind = kKindCanvas;
  unsigned KindBits() const override { return kKind; }
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  Vec2 minimumUpright{0.0f};  // canvas units; 0 for no least size
  Vec2 minimumWide{0.0f};

  // Canvas units per display pixel, and the canvas size in its own units.
  float ScaleFor(Vec2 display) const;
  Vec2 SizeFor(Vec2 display) const { return display / ScaleFor(display); }
};

}  // namespace engine
