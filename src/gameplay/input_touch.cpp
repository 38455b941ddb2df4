#include "gameplay/input_touch.hpp"

#include "core/controls.hpp"
#include "engine/engine.hpp"

namespace game {

void InputTouch::Update() {
  // The frame's taps: the first touch on a phone or tablet (a second finger alone raises
  // nothing), the mouse elsewhere. Each tap raises the event once, in order; a frame whose
  // tap also ended counts as a press only.
  const engine::InputMap& map = engine::Engine::Current().actions();
  const bool tapped = map.Has(actions::Tap);
  for (const engine::ActionEvent& a : map.actions()) {
    if (a.action == actions::Tap) {
      if (OnTouchedDown.Count() > 0) OnTouchedDown.Raise();
    } else if (a.action == actions::TapUp && !tapped) {
      if (OnTouchedUp.Count() > 0) OnTouchedUp.Raise();
    }
  }
}

}  // namespace game
