/*
 * Turns key, mouse and pad codes into the names a player reads. BindingName picks one of three
 * naming functions by device; BindingsLine and HintKeys walk a binding table in its own order and
 * join the names of the entries that match an action. Translated words are looked up in the
 * caption table at each call and nothing is remembered here, so a caller that keeps a name must
 * ask again after the language or the pad changes.
 */
#include "ui/control_names.hpp"

#include <iterator>

#include "engine/ui/text.hpp"
#include "util/captions.hpp"

namespace game {
namespace {

namespace keys = engine::keys;
namespace pad = engine::pad;
using engine::PadKind;

struct Named {
  int usage;  // the USB HID usage of a key that types no character
  const char* name;
};
// clang-format off
constexpr Named kNoCharKeys[] = {
    {57, "Caps Lock"}, {70, "Print"}, {71, "Scroll Lock"}, {72, "Pause"}, {73, "Insert"}, {74, "Home"},
    {75, "Page Up"}, {77, "End"}, {78, "Page Down"}, {79, "\u2192"}, {80, "\u2190"}, {81, "\u2193"}, {82, "\u2191"},
    {83, "Num Lock"}, {84, "Num /"}, {85, "Num *"}, {86, "Num -"}, {87, "Num +"}, {88, "Num Enter"},
    {89, "Num 1"}, {90, "Num 2"}, {91, "Num 3"}, {92, "Num 4"}, {93, "Num 5"}, {94, "Num 6"}, {95, "Num 7"},
    {96, "Num 8"}, {97, "Num 9"}, {98, "Num 0"}, {99, "Num ."}, {101, "Menu"},
    {224, "Left Ctrl"}, {225, "Left Shift"}, {226, "Left Alt"}, {227, "Left Super"},
    {228, "Right Ctrl"}, {229, "Right Shift"}, {230, "Right Alt"}, {231, "Right Super"},
};

// Face buttons, back/guide/start, sticks, shoulders, the d-pad, the rest: by SDL's standard
// layout (A the bottom button; a Nintendo pad's by their labels, as SDL reports them).
constexpr const char* kXbox[pad::kCount] = {
    nullptr, nullptr, nullptr, nullptr, "View", "Guide", "Menu", "LS", "RS", "LB", "RB",
    nullptr, nullptr, nullptr, nullptr, "Share", "P1", "P2", "P3", "P4", "Touchpad"};
constexpr const char* kPlayStation[pad::kCount] = {
    engine::badge::Cross, engine::badge::Circle, engine::badge::Square, engine::badge::Triangle, "Create", "PS", "Options", "L3", "R3", "L1", "R1",
    nullptr, nullptr, nullptr, nullptr, "Mic", "P1", "P2", "P3", "P4", "Touchpad"};
constexpr const char* kNintendo[pad::kCount] = {
    nullptr, nullptr, nullptr, nullptr, "\u2212", "Home", "+", "LS", "RS", "L", "R",
    nullptr, nullptr, nullptr, nullptr, "Capture", "P1", "P2", "P3", "P4", "Touchpad"};
constexpr const char* kGeneric[pad::kCount] = {
    nullptr, nullptr, nullptr, nullptr, "Back", "Guide", "Start", "LS", "RS", "LB", "RB",
    nullptr, nullptr, nullptr, nullptr, "Misc", "P1", "P2", "P3", "P4", "Touchpad"};
// clang-format on

bool RemoteKey(const engine::Binding& b) {
  // KeyName words these two as remote keys. HintKeys skips them, while BindingsLine still lists
  // them.
  return b.device == engine::InputDevice::Key && (b.code == keys::Select || b.code == keys::AcBack);
}

}  // namespace

// Tries the named keys first, then printable ASCII, then codes flagged as having no character,
// then other Unicode characters. What is left reads as an "other" key with its number.
std::string KeyName(int code) {
  switch (code) {
    case keys::Space: return std::string(captions::Text("key.space"));
    case keys::Return: return std::string(captions::Text("key.enter"));
    case keys::Escape: return "Esc";
    case '\t': return "Tab";
    case '\b': return std::string(captions::Text("key.backspace"));
    case 127: return "Delete";
    case keys::Select: return std::string(captions::Text("key.remoteSelect"));
    case keys::AcBack: return std::string(captions::Text("key.remoteBack"));
    default: break;
  }
  if (code > ' ' && code < 127) {
    // Letters are shown as capitals, as on the key: 'p' is 112, and 112 - 97 + 65 = 80 is 'P'.
    // Digits and punctuation pass unchanged.
    const char c = static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
    return std::string(1, c);
  }
  // Every path in this branch returns, so a flagged code never reaches the character encoding
  // further down.
  if ((code & keys::kKeyNoChar) != 0) {
    const int usage = code & ~keys::kKeyNoChar;
    // Usages 58 to 69 are F1 to F12: 58 - 57 = 1 and 69 - 57 = 12.
    if (usage >= 58 && usage <= 69) return "F" + std::to_string(usage - 57);
    // F13 to F24 lie in a second block with its own offset: 104 - 91 = 13 and 115 - 91 = 24.
    if (usage >= 104 && usage <= 115) return "F" + std::to_string(usage - 91);
    for (const Named& n : kNoCharKeys)
      if (n.usage == usage) return n.name;
    return captions::Format("key.other", std::to_string(usage));
  }
  // A character key of another alphabet: its character.
  if (code > 127 && code < 0x110000) {
    // Encodes the code point as UTF-8: the lead byte holds the top bits, and each byte after it
    // holds six more under 0x80. For U+00E9 (233) the lead is 0xC0 | 3 = 0xC3, and the last step,
    // shared by all lengths, adds 0x80 | 0x29 = 0xA9.
    std::string s;
    const auto c = static_cast<unsigned>(code);
    if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (c >> 18));
      s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
  }
  return captions::Format("key.other", std::to_string(code));
}

std::string MouseButtonName(int button) {
  switch (button) {
    case engine::mouse::Left: return std::string(captions::Text("mouse.left"));
    case engine::mouse::Middle: return std::string(captions::Text("mouse.middle"));
    case engine::mouse::Right: return std::string(captions::Text("mouse.right"));
    default: return captions::Format("mouse.other", std::to_string(button));
  }
}

std::string PadButtonName(int button, PadKind kind) {
  const std::string dpad(captions::Text("pad.dpad"));
  switch (button) {
    case pad::DpadUp: return dpad + " \u2191";
    case pad::DpadDown: return dpad + " \u2193";
    case pad::DpadLeft: return dpad + " \u2190";
    case pad::DpadRight: return dpad + " \u2192";
    default: break;
  }
  // The triggers by the names on them, the sticks in words with the way they are pushed.
  static const char* const kArrows[] = {" \u2191", " \u2193", " \u2190", " \u2192"};
  if (button == pad::LeftTrigger || button == pad::RightTrigger) {
    const bool left = button == pad::LeftTrigger;
    switch (kind) {
      case PadKind::PlayStation: return left ? "L2" : "R2";
      case PadKind::Nintendo: return left ? "ZL" : "ZR";
      default: return left ? "LT" : "RT";
    }
  }
  // The arrow is found by distance from the Up code, so the four codes of a stick must be
  // consecutive and run up, down, left, right like kArrows. The right stick below needs the same.
  if (button >= pad::LeftStickUp && button <= pad::LeftStickRight)
    return std::string(captions::Text("pad.leftStick")) + kArrows[button - pad::LeftStickUp];
  if (button >= pad::RightStickUp && button <= pad::RightStickRight)
    return std::string(captions::Text("pad.rightStick")) + kArrows[button - pad::RightStickUp];
  // A kind of None gets the generic names. A nullptr in a table leaves the button to the d-pad
  // cases above or the letter badges below.
  const char* const* names = kind == PadKind::Xbox          ? kXbox
                             : kind == PadKind::PlayStation ? kPlayStation
                             : kind == PadKind::Nintendo    ? kNintendo
                                                            : kGeneric;
  // The face buttons' letters on a badge of their own, so no key is taken for them.
  static const char* const kLetters[] = {engine::badge::A, engine::badge::B, engine::badge::X, engine::badge::Y};
  // The button code is itself the index, so A, B, X and Y must be 0 to 3. The PlayStation table
  // has symbols in these slots, so its face buttons are answered by the next line instead.
  if (button >= pad::A && button <= pad::Y && !names[button]) return kLetters[button];
  // The range is tested before the lookup; a code outside the table falls through to the numbered
  // name.
  if (button >= 0 && button < pad::kCount && names[button]) return names[button];
  return captions::Format("pad.other", std::to_string(button));
}

std::string BindingName(const engine::Binding& b, PadKind kind) {
  switch (b.device) {
    case engine::InputDevice::Key: return KeyName(b.code);
    case engine::InputDevice::MouseButton: return MouseButtonName(b.code);
    case engine::InputDevice::PadButton: return PadButtonName(b.code, kind);
  }
  // Reached only for a device value outside the three cases above.
  return {};
}

std::string BindingsLine(std::span<const engine::Binding> table, engine::ActionId action, PadKind kind) {
  std::string line;
  // Keys, mouse and pad buttons are listed in table order, not grouped by device. An action with
  // no binding gives an empty line.
  for (const engine::Binding& b : table) {
    if (b.action != action) continue;
    if (!line.empty()) line += " \u00b7 ";
    line += BindingName(b, kind);
  }
  return line;
}

std::string HintKeys(std::span<const engine::Binding> table, engine::ActionId action, const engine::InputState& input,
                     std::size_t most) {
  // A pad of unknown kind counts as no pad, and the hint names keys. ControlHint makes the same
  // test to decide when to rebuild its label, so change them together.
  const bool pad = input.lastDevice == engine::InputDevice::PadButton && input.padKind != PadKind::None;
  const auto wanted = pad ? engine::InputDevice::PadButton : engine::InputDevice::Key;
  std::string line;
  std::size_t named = 0;
  for (const engine::Binding& b : table) {
    // Entries that are filtered out do not count towards `most`, and table order decides which
    // ones are named. With `most` at 2 and the keys P, Esc and Space bound in that order, the
    // result is "P / Esc".
    if (b.action != action || b.device != wanted || RemoteKey(b) || named == most) continue;
    if (!line.empty()) line += " / ";
    line += BindingName(b, input.padKind);
    ++named;
  }
  return line;
}

}  // namespace game
