#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/input/input_state.hpp"
#include "engine/math/types.hpp"

namespace engine {

// An action: what a press means, whatever device made it. The engine's own are the ones its
// interface reads (ui_actions); a game numbers its own from kFirstGameAction.
using ActionId = std::uint8_t;

namespace ui_actions {
inline constexpr ActionId PointerDown = 0;  // the mouse's primary button went down (at `position`)
inline constexpr ActionId PointerUp = 1;    // ... went up
inline constexpr ActionId Tap = 2;          // a tap: the first touch began on a phone or tablet, the mouse elsewhere
inline constexpr ActionId TapUp = 3;        // ... ended
inline constexpr ActionId Select = 4;       // press the focused button
inline constexpr ActionId Back = 5;         // close the screen on top
inline constexpr ActionId NavigateUp = 6;   // move the focus
inline constexpr ActionId NavigateDown = 7;
inline constexpr ActionId NavigateLeft = 8;
inline constexpr ActionId NavigateRight = 9;
inline constexpr ActionId FocusLost = 10;  // the window lost the input focus or was minimised
}  // namespace ui_actions
inline constexpr ActionId kFirstGameAction = 32;

// What a binding listens to: a key (by key code), a mouse button or a gamepad / remote button.
struct Binding {
  InputDevice device = InputDevice::Key;
  int code = 0;
  ActionId action = 0;
  // Held keys repeat: a binding that takes the repeats (moving the focus) acts on each.
  bool repeats = false;
};

// The bindings the engine starts with: the interface's own actions on the usual keys, buttons
// and pad (Space, Enter and A select; Escape, Back and B go back; the arrows and the d-pad move
// the focus). A game installs its own table over them.
std::span<const Binding> DefaultUiBindings();

// One action of the frame, in the order the player made them.
struct ActionEvent {
  ActionId action = 0;
  Vec2 position{0.0f};  // where, for the pointer actions
  // Which press of the frame made it (0, 1, ...): one press bound to two actions (Escape: back
  // and pause) gives two actions of the same press, which a reader of both answers once.
  std::uint8_t press = 0;
};

// Turns the frame's raw input into actions, once a frame, after the frame services have had
// their turn (a driver may press for the player there). Every reader of input reads these:
// two presses inside one frame are two actions, in order. Rebinding is SetBindings.
class InputMap {
 public:
  static constexpr std::size_t kMaxActions = 64;

  InputMap();
  // Several bindings may name one action, and one press may act as several actions (each
  // binding in the table's order).
  void SetBindings(std::span<const Binding> bindings);
  std::span<const Binding> bindings() const { return bindings_; }
  // True until SetBindings is called: the map holds DefaultUiBindings().
  bool usesEngineDefaults() const { return engineDefaults_; }

  void Map(const InputState& in, bool mobile);
  void Clear() {
    count_ = press_ = 0;
    taken_ = 0;
  }

  // Waiting for the player to name a key or button to bind: the next press (a key, a mouse
  // button, a pad button; a tap counts as the primary mouse button) makes no action at all and
  // is kept for TakeCaptured. Repeats of held keys and releases are passed over.
  void CaptureNext() { capturing_ = true, captured_.reset(); }
  void CancelCapture() { capturing_ = false, captured_.reset(); }
  bool capturing() const { return capturing_; }
  // The press caught since CaptureNext, once.
  std::optional<RawPress> TakeCaptured() {
    auto p = captured_;
    captured_.reset();
    return p;
  }

  std::span<const ActionEvent> actions() const { return {actions_.data(), count_}; }
  int Count(ActionId action) const;
  bool Has(ActionId action) const { return Count(action) > 0; }

  // A reader that answers an action may take it, so that readers after it in the frame leave
  // it alone: the interface takes the select that pressed a button of the top screen, and a
  // hint under that screen does not answer the same select. Only that action is taken, not
  // the other actions of its press. `a` is one of actions().
  void Take(const ActionEvent& a);
  bool Taken(const ActionEvent& a) const;

 private:
  void Add(ActionId action, Vec2 position);
  void AddBound(const RawPress& press, bool mobile);

  std::vector<Binding> bindings_;
  bool engineDefaults_ = true;
  std::array<ActionEvent, kMaxActions> actions_{};
  std::size_t count_ = 0;
  std::uint8_t press_ = 0;
  std::uint64_t taken_ = 0;  // one bit an action, in actions_' order
  static_assert(kMaxActions <= 64);
  bool capturing_ = false;
  std::optional<RawPress> captured_;
};

}  // namespace engine
