#pragma once
#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

namespace game {

// The tap events: parameterless, any number of listeners.
using TouchEvent = engine::Event<>;

// Turns screen touches and mouse clicks into the two tap events. A tap anywhere counts,
// buttons included.
class InputTouch : public engine::Component {
 public:
  using OnTouchDown = TouchEvent;
  using OnTouchUp = TouchEvent;
  static inline OnTouchDown OnTouchedDown;
  static inline OnTouchUp OnTouchedUp;

  void Update() override;
};

}  // namespace game
