#pragma once
#include <functional>

#include "engine/input/input_state.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

class RectTransform;

// A value from minValue to maxValue in steps, set along its object's rectangle: a press puts it
// where the pointer is and a drag follows the pointer (left is minValue); left and right, on
// the keys, the d-pad or a remote, step it while its object has the focus. The object also
// carries a Button, which gives the focus, the press and the colours; up and down still move
// the focus on. `fill`, when set, spans the part of the track up to the value (its width is
// the track's own, unstretched, width times the share), and `knob` sits at the value.
class Slider : public Component, public MoveHandler {
 public:
  int minValue = 0;
  int maxValue = 100;
  int step = 10;
  // Told of every change, with `byPointer` true while a press or a drag makes it.
  std::function<void(int value, bool byPointer)> onValueChanged;
  // Told when a press that changed the value lets go (once per drag).
  std::function<void(int value)> onDragEnded;
  // The rectangle the pointer is read along (this object's when null).
  GameObject* track = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* knob = nullptr;

  int value() const { return value_; }
  // Sets the value (held to the range and its steps) without telling anyone.
  void SetValueWithoutNotify(int value);
  // Sets it and tells onValueChanged when it changed.
  void SetValue(int value, bool byPointer = false);

  bool OnMove(NavDirection direction) override;
  void Update() override;

 private:
  int Held(int value) const;
  void Show();

  int value_ = 0;
  bool dragging_ = false;
  bool dragChanged_ = false;
};

}  // namespace engine
