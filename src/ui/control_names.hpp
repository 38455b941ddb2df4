#pragma once
#include <cstddef>
#include <span>
#include <string>

#include "engine/input/input_map.hpp"
#include "engine/input/input_state.hpp"

namespace game {

// How the controls read on screen, in the interface's language: keys by the name on the key,
// mouse buttons in words, pad buttons by the glyph on the player's kind of pad (the letters, or
// the four symbols).
std::string KeyName(int code);
std::string MouseButtonName(int button);
std::string PadButtonName(int button, engine::PadKind kind);
std::string BindingName(const engine::Binding& binding, engine::PadKind kind);

// Every binding of `action`, for the controls screen: "Space · Enter · Pad A".
std::string BindingsLine(std::span<const engine::Binding> table, engine::ActionId action, engine::PadKind kind);

// What a hint names for `action`: its keys, or its pad buttons once the player's last press came
// from a pad; at most `most` of them ("Esc", "P / Esc"). A phone's or remote's keys are left out
// of a desktop's hint.
std::string HintKeys(std::span<const engine::Binding> table, engine::ActionId action, const engine::InputState& input,
                     std::size_t most = 2);

}  // namespace game
