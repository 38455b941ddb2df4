#pragma once
#include <array>
#include <cstddef>

#include "engine/math/types.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  long long fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0};  // pixels, origin bottom-left
  // Began: how many times this finger came down in the frame (a quick double tap inside one
  // frame is two).
  int taps = 1;
};

enum class NavDirection { None, Up, Down, Left, Right };

// What the player did in this frame. Edges (down/up) last for one frame.
struct InputState {
  static constexpr std::size_t kMaxTouches = 10;

  bool mouseDown = false;  // primary button went down this frame
  int mousePresses = 0;    // ... how many times (0 when set by hand with mouseDown alone: once)
  bool mouseUp = false;    // ... went up this frame
  bool mouseHeld = false;
  Vec2 mousePosition{0};  // pixels, origin bottom-left
  // There is a mouse pointer to follow. A headless run has none until its script uses one;
  // until then nothing can hover, and the interface is not searched for what lies under it.
  bool mousePresent = true;

  // The platform's touch list, in its own order; only touches on the screen this frame.
  std::array<Touch, kMaxTouches> touches{};
  std::size_t touchCount = 0;

  // Gamepad / remote button 0 (select). Keyboard Space and Enter arrive here too.
  bool button0Down = false;
  int button0Presses = 0;  // how many times this frame (0 with button0Down alone: once)
  bool backDown = false;   // Escape, controller B, remote back
  NavDirection navigate = NavDirection::None;
  bool quitRequested = false;
  // The window lost the input focus or was minimised this frame: the player looked away.
  bool focusLost = false;

  void BeginFrame() {
    mouseDown = mouseUp = false;
    mousePresses = button0Presses = 0;
    touchCount = 0;
    button0Down = backDown = focusLost = false;
    navigate = NavDirection::None;
  }
  // Each press of this frame counts, in order: two inside one frame are two.
  int MousePresses() const { return mouseDown ? (mousePresses > 1 ? mousePresses : 1) : 0; }
  int Button0Presses() const { return button0Down ? (button0Presses > 1 ? button0Presses : 1) : 0; }
  void AddTouch(const Touch& t) {
    if (touchCount < kMaxTouches) touches[touchCount++] = t;
  }
};

}  // namespace engine
