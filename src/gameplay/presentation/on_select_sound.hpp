#pragma once
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {
class GameObject;
}

namespace game {

// On a focusable button: when the remote moves the focus here, a click sounds, every other
// button's highlight goes off and this one's shows; a frame later the button is re-focused so
// the interface redraws it in its focused look (that second focus is swallowed).
class OnSelectSound : public engine::Component, public engine::SelectHandler {
 public:
  bool skipSelect = false;
  engine::GameObject* ButtonHighlight = nullptr;

  void OnSelect() override;
  void OnDestroy() override;

 private:
  static engine::Routine SelectButtonLater(OnSelectSound* self);
};

}  // namespace game
