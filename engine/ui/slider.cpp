/*
 * Turns presses, drags and left or right moves into a stepped value, drawn by `fill` and `knob`.
 * Both kinds of input go through SetValue, which rounds with Held, stores, redraws with Show and
 * only then calls onValueChanged. Update polls the event system for the press and reports the end
 * of a drag on the first update without it.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

int Slider::Held(int value) const {
  const int lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  // Rounds to the nearest step counted from the low end: for 0 to 100 by 10, 47 gives 52 / 10 * 10
  // = 50.
  if (step > 1) value = lo + (value - lo + step / 2) / step * step;
  // Rounding can overshoot: with a top of 95, 95 becomes 100 and is cut back to 95.
  return std::min(value, hi);
}

void Slider::SetValueWithoutNotify(int value) {
  value_ = Held(value);
  Show();
}

void Slider::SetValue(int value, bool byPointer) {
  const int held = Held(value);
  if (held == value_) return;
  value_ = held;
  Show();
  if (onValueChanged) onValueChanged(value_, byPointer);
}

bool Slider::OnMove(NavDirection direction) {
  if (direction != NavDirection::Left && direction != NavDirection::Right) return false;
  const int by = std::max(step, 1) * (direction == NavDirection::Right ? 1 : -1);
  SetValue(value_ + by);
  return true;
}

void Slider::Update() {
  const EventSystem* events = EventSystem::current();
  const bool held = events && events->pressedObject() == &gameObject();
  if (held && Engine::Exists()) {
    dragging_ = true;
    const Vec2 display = Engine::Current().platform().DisplaySize();
    if (const auto rect = UiLayout::ScreenRect(track ? *track : gameObject(), display); rect && rect->size.x > 0.0f) {
      const float at = std::clamp((events->pointerPosition().x - rect->min.x) / rect->size.x, 0.0f, 1.0f);
      const int before = value_;
      SetValue(
          static_cast<int>(std::lround(static_cast<float>(minValue) + at * static_cast<float>(maxValue - minValue))),
          true);
      // Stays set until release, so a drag that ends back at its starting value still counts.
      dragChanged_ = dragChanged_ || value_ != before;
    }
  } else if (dragging_) {
    dragging_ = false;
    if (dragChanged_ && onDragEnded) onDragEnded(value_);
    dragChanged_ = false;
  }
}

void Slider::Show() {
  const float span = static_cast<float>(maxValue - minValue);
  // An empty range gives 0; with minValue above maxValue both differences are negative, so the
  // share still runs from 0 to 1.
  const float at = span != 0.0f ? static_cast<float>(value_ - minValue) / span : 0.0f;
  if (fill) {
    fill->anchor = Vec2(0.0f, 0.5f);
    fill->pivot = Vec2(0.0f, 0.5f);
    fill->anchoredPosition = Vec2(0.0f);
    const GameObject& along = track ? *track : gameObject();
    if (const auto* rect = along.GetComponent<RectTransform>()) fill->size.x = rect->size.x * at;
  }
  if (knob) {
    knob->anchor = Vec2(at, 0.5f);
    knob->anchoredPosition = Vec2(0.0f);
  }
}

}  // namespace engine
