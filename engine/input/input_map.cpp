#include "engine/input/input_map.hpp"

#include <algorithm>

namespace engine {
namespace {

namespace ua = ui_actions;

constexpr Binding kUiBindings[] = {
    {InputDevice::Key, keys::Space, ua::Select},
    {InputDevice::Key, keys::Return, ua::Select},
    {InputDevice::Key, keys::KeypadEnter, ua::Select},
    {InputDevice::Key, keys::Select, ua::Select},
    {InputDevice::PadButton, pad::A, ua::Select},
    {InputDevice::Key, keys::Escape, ua::Back},
    {InputDevice::Key, keys::AcBack, ua::Back},
    {InputDevice::PadButton, pad::B, ua::Back},
    {InputDevice::Key, keys::Up, ua::NavigateUp, true},
    {InputDevice::Key, keys::Down, ua::NavigateDown, true},
    {InputDevice::Key, keys::Left, ua::NavigateLeft, true},
    {InputDevice::Key, keys::Right, ua::NavigateRight, true},
    {InputDevice::PadButton, pad::DpadUp, ua::NavigateUp},
    {InputDevice::PadButton, pad::DpadDown, ua::NavigateDown},
    {InputDevice::PadButton, pad::DpadLeft, ua::NavigateLeft},
    {InputDevice::PadButton, pad::DpadRight, ua::NavigateRight},
};

int PadButtonOf(NavDirection d) {
  switch (d) {
    case NavDirection::Up: return pad::DpadUp;
    case NavDirection::Down: return pad::DpadDown;
    case NavDirection::Left: return pad::DpadLeft;
    case NavDirection::Right: return pad::DpadRight;
    case NavDirection::None: break;
  }
  return -1;
}

bool Summarised(const InputState& in, Summary s) {
  for (std::size_t i = 0; i < in.pressCount; ++i)
    if (in.presses[i].summary == s) return true;
  return false;
}

}  // namespace

std::span<const Binding> DefaultUiBindings() { return kUiBindings; }

InputMap::InputMap() : bindings_(kUiBindings, kUiBindings + std::size(kUiBindings)) {}

void InputMap::SetBindings(std::span<const Binding> bindings) {
  bindings_.assign(bindings.begin(), bindings.end());
  engineDefaults_ = false;
}

int InputMap::Count(ActionId action) const {
  return static_cast<int>(std::count_if(actions_.begin(), actions_.begin() + static_cast<std::ptrdiff_t>(count_),
                                        [action](const ActionEvent& a) { return a.action == action; }));
}

void InputMap::Take(const ActionEvent& a) {
  const std::ptrdiff_t i = &a - actions_.data();
  if (i >= 0 && static_cast<std::size_t>(i) < count_) taken_ |= std::uint64_t{1} << i;
}

bool InputMap::Taken(const ActionEvent& a) const {
  const std::ptrdiff_t i = &a - actions_.data();
  return i >= 0 && static_cast<std::size_t>(i) < count_ && (taken_ >> i & 1u) != 0;
}

void InputMap::Add(ActionId action, Vec2 position) {
  if (count_ < actions_.size()) actions_[count_++] = ActionEvent{action, position, press_};
}

void InputMap::AddBound(const RawPress& press, bool mobile) {
  if (capturing_) {
    if (press.down && !press.repeat) {
      captured_ = press;
      capturing_ = false;
    }
    // The primary button stays the pointer: a click still presses what it is on (another row,
    // a close button), and the game hears that no binding was named.
    const bool pointer = press.device == InputDevice::MouseButton && press.code == mouse::Left;
    if (!pointer) {
      ++press_;
      return;
    }
  }
  if (press.device == InputDevice::MouseButton && press.code == mouse::Left) {
    // The primary button is the pointer: it presses what is under it, and taps off a phone.
    Add(press.down ? ui_actions::PointerDown : ui_actions::PointerUp, press.position);
    if (!mobile) Add(press.down ? ui_actions::Tap : ui_actions::TapUp, press.position);
  }
  if (press.down)
    for (const Binding& b : bindings_)
      if (b.device == press.device && b.code == press.code && (b.repeats || !press.repeat))
        Add(b.action, press.position);
  ++press_;
}

void InputMap::Map(const InputState& in, bool mobile) {
  Clear();
  // A phone's tap is its first touch: only that one counts.
  if (mobile && in.touchCount > 0) {
    const Touch& first = in.touches[0];
    // Waiting for a binding, a tap is the primary button: the game hears it, and it still taps.
    if (capturing_ && first.phase == TouchPhase::Began) {
      captured_ = RawPress{InputDevice::MouseButton, mouse::Left, true, false, first.position};
      capturing_ = false;
    }
    if (first.phase == TouchPhase::Began)
      // A finger that tapped more than once inside the frame taps that many times.
      for (int i = 0; i < std::max(1, first.taps); ++i) Add(ui_actions::Tap, first.position);
    if (first.phase == TouchPhase::Ended) Add(ui_actions::TapUp, first.position);
    ++press_;
  }
  for (std::size_t i = 0; i < in.pressCount; ++i) AddBound(in.presses[i], mobile);
  // Summary fields set with no press behind them (a script, a driver): a press each, in the
  // order the interface has always taken them: pointer, focus, select, back.
  // The press counts (mousePresses, button0Presses) make that many.
  auto made = [&](Summary s, int times, InputDevice device, int code, bool down) {
    if (times <= 0 || Summarised(in, s)) return;
    for (int i = 0; i < times; ++i) AddBound(RawPress{device, code, down, false, in.mousePosition, s}, mobile);
  };
  made(Summary::MouseDown, in.MousePresses(), InputDevice::MouseButton, mouse::Left, true);
  made(Summary::MouseUp, in.mouseUp ? 1 : 0, InputDevice::MouseButton, mouse::Left, false);
  made(Summary::Navigate, in.navigate != NavDirection::None ? 1 : 0, InputDevice::PadButton, PadButtonOf(in.navigate),
       true);
  made(Summary::Button0, in.Button0Presses(), InputDevice::PadButton, pad::A, true);
  made(Summary::Back, in.backDown ? 1 : 0, InputDevice::PadButton, pad::B, true);
  if (in.focusLost) {
    Add(ui_actions::FocusLost, in.mousePosition);
    ++press_;
  }
}

}  // namespace engine
