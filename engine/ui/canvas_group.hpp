#pragma once
#include "engine/scene/component.hpp"

namespace engine {

// Opacity of a whole interface subtree, multiplied down the hierarchy.
class CanvasGroup : public Component {
 public:
  using KindClass = CanvasGroup;
  static constexpr unsigned kKind = kKindCanvasGroup;
  unsigned KindBits() const override { return kKind; }
  float alpha = 1.0f;
  bool interactable = true;
};

}  // namespace engine
