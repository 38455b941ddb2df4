#pragma once
#include <span>
#include <string_view>

#include "engine/input/input_map.hpp"

namespace game {

// The game's actions: the engine's interface actions (select, back, move the focus, the
// pointer and the tap) and the game's own.
namespace actions {
using namespace engine::ui_actions;
inline constexpr engine::ActionId Shape = engine::kFirstGameAction;      // the figure's next shape
inline constexpr engine::ActionId Pause = engine::kFirstGameAction + 1;  // pause a run (and resume it)
}  // namespace actions

// Every action a player can bind, with the name it is stored and shown under.
struct ControlAction {
  engine::ActionId action;
  const char* name;
};
std::span<const ControlAction> ControlActions();
// The action of that name; null for any other.
const ControlAction* FindControlAction(std::string_view name);

// The controls as the game ships them (the README's controls table): Space, Enter and the
// pad's A select and change the shape, Escape, Back and B go back and pause, the arrows and the
// d-pad move the focus. A click or tap is the pointer, and changes the shape as a tap.
std::span<const engine::Binding> DefaultControls();

// Puts the game's controls into the map, unless the game has already set some (a player's
// own, once rebinding has set them): the engine's interface bindings are replaced, a table set
// before is kept.
void EnsureControls(engine::InputMap& map);

}  // namespace game
