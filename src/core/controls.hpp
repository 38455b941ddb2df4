#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_map.hpp"

namespace engine {
class SettingsStore;
}

namespace game {

// The game's actions: the engine's interface actions (select, back, move the focus, the
// pointer and the tap) and the game's own.
namespace actions {
using namespace engine::ui_actions;
inline constexpr engine::ActionId Shape = engine::kFirstGameAction;      // the figure's next shape
inline constexpr engine::ActionId Pause = engine::kFirstGameAction + 1;  // pause a run (and resume it)
}  // namespace actions

// Every action a player can bind, with the name it is stored and shown under, and the store
// key of the player's own bindings for it.
struct ControlAction {
  engine::ActionId action;
  const char* name;
  const char* storeKey;
  // The menus' actions and the run's: one key may do one thing in each (Space selects and
  // changes the shape), never two things in the same one.
  bool inRun;
};
std::span<const ControlAction> ControlActions();
// The action of that name; null for any other.
const ControlAction* FindControlAction(std::string_view name);
const ControlAction* FindControlAction(engine::ActionId action);

// The controls as the game ships them (the README's controls table): Space, Enter and the
// pad's A select and change the shape, Escape, Back and B go back and pause, the arrows and the
// d-pad move the focus. A click or tap is the pointer, and changes the shape as a tap.
std::span<const engine::Binding> DefaultControls();

// Puts the game's controls into the map, unless the game has already set some (the player's
// own, read at launch): the engine's interface bindings are replaced, a table set before is kept.
void EnsureControls(engine::InputMap& map);

// --- the player's own controls ----------------------------------------------------

// Escape and a phone's back key always go back and pause, on every screen: nobody can lock
// themselves out of a screen. They are never moved, taken away or bound to anything else (F11,
// the window's fullscreen key, never reaches the game at all).
bool IsFixedPress(engine::InputDevice device, int code);
// The fixed bindings themselves (Escape and back, on back and on pause).
bool IsFixed(const engine::Binding& binding);

// What naming a key or button for an action did.
enum class BindResult {
  Added,      // the action now has it
  Removed,    // it had it already: it is taken off (naming it again is how one goes)
  Moved,      // another action of the same kind had it: it moved here
  Cancelled,  // Escape or back: waiting ended, nothing changed
  KeepsOne,   // refused: `other` would be left with no key, or no pad button
  Fixed,      // refused: Escape and back are not the player's to change
  Pointer,    // refused: the primary mouse button is the pointer
  Full,       // refused: the action has as many as it can hold
};
struct BindOutcome {
  BindResult result;
  engine::ActionId other = 0;  // Moved: where from; KeepsOne: the action that would lose its last
};
// Every action keeps at least one key and one pad button (a player on a keyboard, or with a pad
// alone, can always use every action), and holds at most this many.
inline constexpr std::size_t kMaxBindingsPerAction = 8;
// Names (device, code) for `action` in `table`, by the rules above; the table changes only
// when the outcome is Added, Removed or Moved.
BindOutcome BindPress(std::vector<engine::Binding>& table, engine::ActionId action, engine::InputDevice device,
                      int code);
// The bindings of one action, in the table's order.
std::vector<engine::Binding> BindingsOf(std::span<const engine::Binding> table, engine::ActionId action);

// The same bindings, in whatever order.
bool SameControls(std::span<const engine::Binding> a, std::span<const engine::Binding> b);

// One action's bindings as stored: "key:32 key:13 pad:0 mouse:3".
std::string StoredText(std::span<const engine::Binding> table, engine::ActionId action);
// The whole table from the store: each action's stored bindings, the shipped ones for an action
// with none stored. Entries that make no sense are dropped, and an action left without a key or
// a pad button gets the shipped ones back (both logged); the fixed ones are always there.
std::vector<engine::Binding> ControlsFromStore(const engine::SettingsStore& store);
// Every action's bindings into the store (the caller saves); the shipped table deletes the
// keys, so a later version's defaults reach a player who never changed them.
void StoreControls(engine::SettingsStore& store, std::span<const engine::Binding> table);
// Into the engine's input map; every change counts a revision (the hints follow it).
void InstallControls(engine::InputMap& map, std::span<const engine::Binding> table);
std::uint32_t ControlsRevision();
// Read from the store into the map (every launch, with the rest of the saved state). With none
// stored, as EnsureControls.
void LoadControls(engine::InputMap& map, const engine::SettingsStore& store);

}  // namespace game
