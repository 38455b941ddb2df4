#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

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

// The devices a press comes from.
enum class InputDevice : std::uint8_t { Key, MouseButton, PadButton };

// What kind of pad the player holds, for the button glyphs: its maker's face buttons (the
// letters, the four symbols, the letters where the other maker has them), or plain names.
enum class PadKind : std::uint8_t { None, Xbox, PlayStation, Nintendo, Generic };

// Key codes: the character for a key that types one (' ', '\r', Escape 27, 'a'), otherwise
// kKeyNoChar | the key's USB HID usage. They stay the same on every platform.
namespace keys {
inline constexpr int kKeyNoChar = 1 << 30;
inline constexpr int Space = ' ';
inline constexpr int Return = '\r';
inline constexpr int Escape = 27;
inline constexpr int Right = kKeyNoChar | 79;
inline constexpr int Left = kKeyNoChar | 80;
inline constexpr int Down = kKeyNoChar | 81;
inline constexpr int Up = kKeyNoChar | 82;
inline constexpr int F11 = kKeyNoChar | 68;  // the window's fullscreen key, never the game's
inline constexpr int KeypadEnter = kKeyNoChar | 88;
inline constexpr int Select = kKeyNoChar | 119;  // a remote's select key
inline constexpr int AcBack = kKeyNoChar | 270;  // a phone's or remote's back key
}  // namespace keys

// Gamepad and remote buttons, in the standard gamepad layout.
namespace pad {
inline constexpr int A = 0;
inline constexpr int B = 1;
inline constexpr int X = 2;
inline constexpr int Y = 3;
inline constexpr int Back = 4;
inline constexpr int Guide = 5;
inline constexpr int Start = 6;
inline constexpr int LeftStick = 7;
inline constexpr int RightStick = 8;
inline constexpr int LeftShoulder = 9;
inline constexpr int RightShoulder = 10;
inline constexpr int DpadUp = 11;
inline constexpr int DpadDown = 12;
inline constexpr int DpadLeft = 13;
inline constexpr int DpadRight = 14;
inline constexpr int Misc1 = 15;  // a share, capture or microphone button
inline constexpr int Paddle1 = 16;
inline constexpr int Paddle2 = 17;
inline constexpr int Paddle3 = 18;
inline constexpr int Paddle4 = 19;
inline constexpr int Touchpad = 20;
inline constexpr int kCount = 21;
// The triggers pulled and the sticks pushed, each way, bound as buttons: a pull or a push past
// most of the way is one press, and the next needs it let back most of the way first. Numbered
// clear of the buttons, so a later pad with more buttons does not meet them.
inline constexpr int LeftTrigger = 32;
inline constexpr int RightTrigger = 33;
inline constexpr int LeftStickUp = 34;
inline constexpr int LeftStickDown = 35;
inline constexpr int LeftStickLeft = 36;
inline constexpr int LeftStickRight = 37;
inline constexpr int RightStickUp = 38;
inline constexpr int RightStickDown = 39;
inline constexpr int RightStickLeft = 40;
inline constexpr int RightStickRight = 41;
inline constexpr int kAxisEnd = 42;
// A pad "button" the game knows: a button, or a trigger or a stick's direction.
constexpr bool Known(int code) { return (code >= 0 && code < kCount) || (code >= LeftTrigger && code < kAxisEnd); }
}  // namespace pad

namespace mouse {
inline constexpr int Left = 1;
inline constexpr int Middle = 2;
inline constexpr int Right = 3;
inline constexpr int X1 = 4;  // the side buttons
inline constexpr int X2 = 5;
}  // namespace mouse

// Which of the frame's summary fields below a raw press also set, so that the input map
// counts that press once.
enum class Summary : std::uint8_t { None, Button0, Back, Navigate, MouseDown, MouseUp };

// One press of the frame as the platform saw it, in order.
struct RawPress {
  InputDevice device = InputDevice::Key;
  int code = 0;
  bool down = true;     // false: released (only the mouse's buttons report that)
  bool repeat = false;  // a held key repeating
  Vec2 position{0};     // the pointer, for the mouse's buttons
  Summary summary = Summary::None;
};

// What the player did in this frame. Edges (down/up) last for one frame.
//
// The platform records every press in `presses`, in order, and also sums the frame up in
// the fields below (select, back, navigate, mouse). Input made up by a script or a driver may
// set the summary fields alone: each one set with no press behind it counts as a press of its
// device (pad A, pad B, the d-pad, the mouse's primary button), as many as its count says. Readers do not look at
// either: they read the frame's actions (InputMap), made from both.
struct InputState {
  static constexpr std::size_t kMaxTouches = 10;
  static constexpr std::size_t kMaxPresses = 32;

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

  // Every press of the frame in order (beyond kMaxPresses a frame, the rest are dropped).
  std::array<RawPress, kMaxPresses> presses{};
  std::size_t pressCount = 0;

  // Kept from frame to frame: the device of the player's last press (hints name that one's
  // button) and the kind of pad last pressed or connected (None: no pad seen).
  InputDevice lastDevice = InputDevice::Key;
  PadKind padKind = PadKind::None;

  void BeginFrame() {
    mouseDown = mouseUp = false;
    mousePresses = button0Presses = 0;
    touchCount = 0;
    button0Down = backDown = focusLost = false;
    navigate = NavDirection::None;
    pressCount = 0;
  }
  // Each press of this frame counts, in order: two inside one frame are two.
  int MousePresses() const { return mouseDown ? (mousePresses > 1 ? mousePresses : 1) : 0; }
  int Button0Presses() const { return button0Down ? (button0Presses > 1 ? button0Presses : 1) : 0; }
  void AddTouch(const Touch& t) {
    if (touchCount < kMaxTouches) touches[touchCount++] = t;
  }
  void AddPress(const RawPress& p) {
    if (p.down) lastDevice = p.device;
    if (pressCount < kMaxPresses) presses[pressCount++] = p;
  }
};

}  // namespace engine
