#pragma once
#include "engine/scene/component.hpp"

namespace engine {

class GameObject;

// Shows `outline` (a ring or glow drawn around the element) while this object has the input
// focus, so a remote or keyboard user always sees where the focus is; not while the focus is
// there from a mouse or touch press.
class FocusOutline : public Component {
 public:
  GameObject* outline = nullptr;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace engine
