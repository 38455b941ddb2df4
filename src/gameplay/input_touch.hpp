#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/component.hpp"

namespace game {

// A parameterless event: any number of handlers, called in the order they were added. Adding
// and removing is safe at any time, also from inside a handler (a handler removed while the
// event is being raised is not called any more; one added then waits for the next raise).
class TouchEvent {
 public:
  using Handler = void (*)(void* target);

  void Add(void* target, Handler handler);
  void Remove(void* target, Handler handler);
  void Raise();
  std::size_t Count() const;
  bool Contains(void* target, Handler handler) const;
  void Clear();

 private:
  struct Entry {
    void* target;
    Handler handler;
    bool removed;
  };
  void Compact();
  std::vector<Entry> entries_;
  int raising_ = 0;
};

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
