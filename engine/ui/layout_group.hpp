#pragma once
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Automatic layout, as a designer sets it up: while enabled, these rewrite rectangles every
// frame, so anything that animates the same elements switches them off first.

// Stacks its shown children in a column (top to bottom) or a row (left to right), centred on
// the other axis, `spacing` canvas units apart, the whole run centred in this rectangle.
class LayoutGroup : public Component {
 public:
  enum class Axis { Vertical, Horizontal };
  Axis axis = Axis::Vertical;
  float spacing = 0.0f;

  void Update() override;
};

// What a LayoutGroup takes as a child's size instead of its rectangle's; an ignored child
// keeps its own place.
class LayoutElement : public Component {
 public:
  Vec2 preferredSize{-1.0f};  // negative: the rectangle's own size
  bool ignoreLayout = false;
};

// Sizes this rectangle to its LayoutGroup's run of children along the group's axis.
class ContentSizeFitter : public Component {
 public:
  float padding = 0.0f;

  void Update() override;
};

}  // namespace engine
