#include "gameplay/input_touch.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace game {

void TouchEvent::Add(void* target, Handler handler) {
  if (entries_.capacity() == 0) entries_.reserve(8);
  entries_.push_back({target, handler, false});
}

void TouchEvent::Remove(void* target, Handler handler) {
  // Like a delegate: removes the last matching subscription only.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (!it->removed && it->target == target && it->handler == handler) {
      it->removed = true;
      break;
    }
  if (raising_ == 0) Compact();
}

void TouchEvent::Raise() {
  ++raising_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    const Entry e = entries_[i];
    if (!e.removed) e.handler(e.target);
  }
  --raising_;
  if (raising_ == 0) Compact();
}

std::size_t TouchEvent::Count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

bool TouchEvent::Contains(void* target, Handler handler) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.removed && e.target == target && e.handler == handler; });
}

void TouchEvent::Clear() {
  for (auto& e : entries_) e.removed = true;
  if (raising_ == 0) Compact();
}

void TouchEvent::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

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
      if (OnTouchedDown.Count() > 0) OnTouchedDown.Raise();
    }
    return;
  }
  // Pressed and released in one frame counts as a press only.
  if (in.mouseDown) {
    if (OnTouchedDown.Count() > 0) OnTouchedDown.Raise();
  } else if (in.mouseUp) {
    if (OnTouchedUp.Count() > 0) OnTouchedUp.Raise();
  }
}

}  // namespace game
