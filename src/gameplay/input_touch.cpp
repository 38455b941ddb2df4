#include "gameplay/input_touch.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace game {

void InputTouch::Update() {
  auto& e = engine::Engine::Current();
  const engine::InputState& in = e.input();
  if (e.platform().IsMobile()) {
    // Only the first touch counts; a second finger alone raises nothing.
    if (in.touchCount == 0) return;
    const engine::TouchPhase phase = in.touches[0].phase;
    if (phase == engine::TouchPhase::Ended) {
      if (OnTouchedUp.Count() > 0) OnTouchedUp.Raise();
    } else if (phase == engine::TouchPhase::Began) {
      // Every tap counts: two inside one frame are raised twice, in order.
      for (int i = 0; i < std::max(1, in.touches[0].taps) && OnTouchedDown.Count() > 0; ++i) OnTouchedDown.Raise();
    }
    return;
  }
  // Pressed and released in one frame counts as a press only.
  if (in.mouseDown) {
    for (int i = 0; i < in.MousePresses() && OnTouchedDown.Count() > 0; ++i) OnTouchedDown.Raise();
  } else if (in.mouseUp) {
    if (OnTouchedUp.Count() > 0) OnTouchedUp.Raise();
  }
}

}  // namespace game
