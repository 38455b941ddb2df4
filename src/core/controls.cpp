/*
 * Keeps the game's table of key, mouse and pad bindings: builds the shipped one, edits a table
 * press by press, and turns it into stored text and back. At launch LoadControls takes the
 * player's table from the store if there is one, and otherwise falls back on the defaults.
 * BindPress changes only the caller's table; the change reaches the input map through
 * InstallControls and the store through StoreControls. A table is one flat list grouped by action,
 * and editing and loading both keep that grouping. Besides constant tables, the only state is a
 * revision counter.
 */
#include "core/controls.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <tuple>
#include <vector>

#include "core/settings_keys.hpp"
#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"

namespace game {
namespace {

using engine::ActionId;
using engine::Binding;
using engine::InputDevice;
namespace key = engine::keys;
namespace pad = engine::pad;

// On the controls screen in this order.
constexpr ControlAction kActions[] = {
    {actions::Shape, "Shape", game::keys::kControlsShape, true},
    {actions::Pause, "Pause", game::keys::kControlsPause, true},
    {actions::Select, "Select", game::keys::kControlsSelect, false},
    {actions::Back, "Back", game::keys::kControlsBack, false},
    {actions::NavigateUp, "Up", game::keys::kControlsUp, false},
    {actions::NavigateDown, "Down", game::keys::kControlsDown, false},
    {actions::NavigateLeft, "Left", game::keys::kControlsLeft, false},
    {actions::NavigateRight, "Right", game::keys::kControlsRight, false},
};

// The game's own on the keys that already select (the shape) and go back (pause), after the
// engine's interface bindings.
constexpr Binding kGameBindings[] = {
    {InputDevice::Key, key::Space, actions::Shape},       {InputDevice::Key, key::Return, actions::Shape},
    {InputDevice::Key, key::KeypadEnter, actions::Shape}, {InputDevice::Key, key::Select, actions::Shape},
    {InputDevice::PadButton, pad::A, actions::Shape},     {InputDevice::Key, key::Escape, actions::Pause},
    {InputDevice::Key, key::AcBack, actions::Pause},      {InputDevice::PadButton, pad::B, actions::Pause},
};

// Built on first use and not changed afterwards, so the span from DefaultControls stays valid. The
// order here, interface first and then the game, is the one ControlsFromStore rebuilds.
const std::vector<Binding>& Defaults() {
  static const std::vector<Binding> table = [] {
    const auto ui = engine::DefaultUiBindings();
    std::vector<Binding> all(ui.begin(), ui.end());
    all.insert(all.end(), std::begin(kGameBindings), std::end(kGameBindings));
    return all;
  }();
  return table;
}

// Counts installs, not differences: installing an equal table moves it on too.
std::uint32_t revision = 0;

// A press is device and code together, since the same number can stand for a key on one device and
// a button on another.
bool Same(const Binding& b, InputDevice device, int code) { return b.device == device && b.code == code; }

bool Moves(ActionId action) {
  return action == actions::NavigateUp || action == actions::NavigateDown || action == actions::NavigateLeft ||
         action == actions::NavigateRight;
}

// The repeat flag is worked out here and not stored, so a table read from the store gets the same
// flags as one edited by BindPress.
Binding Make(ActionId action, InputDevice device, int code) {
  // A held arrow moves the focus on; nothing else repeats.
  return Binding{device, code, action, device == InputDevice::Key && Moves(action)};
}

int Count(std::span<const Binding> table, ActionId action, InputDevice device) {
  return static_cast<int>(std::count_if(table.begin(), table.end(),
                                        [&](const Binding& b) { return b.action == action && b.device == device; }));
}

// Taking (device, code) off `action` would leave it with no key or no pad button.
bool IsLast(std::span<const Binding> table, ActionId action, InputDevice device) {
  // Mouse buttons never count as the last one, because the rule protects keys and pad buttons
  // only. The count is taken before the removal, so 1 means the press in question is all that is
  // left.
  return device != InputDevice::MouseButton && Count(table, action, device) <= 1;
}

// Takes the press off this action alone: Space removed from Shape stays on any other action that
// has it.
void Erase(std::vector<Binding>& table, ActionId action, InputDevice device, int code) {
  std::erase_if(table, [&](const Binding& b) { return b.action == action && Same(b, device, code); });
}

// Kept grouped by action in the order the shipped table has them (the interface's first, then
// the game's), so a press bound to two actions gives them in the same order as always.
void Insert(std::vector<Binding>& table, const Binding& binding) {
  // base() of a reverse iterator points one past the element found, so the new binding goes right
  // behind its action's last one. With A A B and another A, it lands at index 2, before B. An
  // action without bindings goes to the end.
  auto last = std::find_if(table.rbegin(), table.rend(), [&](const Binding& b) { return b.action == binding.action; });
  table.insert(last == table.rend() ? table.end() : last.base(), binding);
}

// ParseEntry reads these same words, so both must change together or bindings already stored
// become unreadable.
const char* DeviceWord(InputDevice device) {
  switch (device) {
    case InputDevice::Key: return "key";
    case InputDevice::MouseButton: return "mouse";
    case InputDevice::PadButton: return "pad";
  }
  return "key";
}

bool Sensible(InputDevice device, int code) {
  switch (device) {
    case InputDevice::Key: return code > 0;
    case InputDevice::MouseButton: return code > engine::mouse::Left && code <= 32;
    case InputDevice::PadButton: return pad::Known(code);
  }
  return false;
}

// "key:32" → a binding; false for anything else.
bool ParseEntry(std::string_view word, ActionId action, Binding& out) {
  const auto colon = word.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view device = word.substr(0, colon), number = word.substr(colon + 1);
  InputDevice d;
  if (device == "key")
    d = InputDevice::Key;
  else if (device == "mouse")
    d = InputDevice::MouseButton;
  else if (device == "pad")
    d = InputDevice::PadButton;
  else
    return false;
  int code = 0;
  // The number must run to the end of the word: "key:32" gives 32, while "key:", "key:32x" and
  // "key:32:1" fail. The output is written only on success.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), code);
  if (ec != std::errc() || end != number.data() + number.size() || !Sensible(d, code)) return false;
  out = Make(action, d, code);
  return true;
}

}  // namespace

std::span<const ControlAction> ControlActions() { return kActions; }

const ControlAction* FindControlAction(std::string_view name) {
  for (const ControlAction& a : kActions)
    if (name == a.name) return &a;
  return nullptr;
}

const ControlAction* FindControlAction(engine::ActionId action) {
  for (const ControlAction& a : kActions)
    if (action == a.action) return &a;
  return nullptr;
}

std::span<const engine::Binding> DefaultControls() { return Defaults(); }

void EnsureControls(engine::InputMap& map) {
  if (map.usesEngineDefaults()) InstallControls(map, Defaults());
}

bool IsFixedPress(InputDevice device, int code) {
  return device == InputDevice::Key && (code == key::Escape || code == key::AcBack || code == key::F11);
}

// Narrower than IsFixedPress: Escape bound to Shape is a fixed press but not a fixed binding, and
// ControlsFromStore uses that difference to drop such entries.
bool IsFixed(const Binding& b) {
  return IsFixedPress(b.device, b.code) && (b.action == actions::Back || b.action == actions::Pause);
}

// Each refusal returns before anything is changed, so the table is either untouched or holds the
// whole edit. Escape and back are answered as Cancelled first, which leaves Fixed for F11, for
// actions outside kActions and for codes that Sensible turns down.
BindOutcome BindPress(std::vector<Binding>& table, ActionId action, InputDevice device, int code) {
  if (device == InputDevice::Key && (code == key::Escape || code == key::AcBack)) return {BindResult::Cancelled};
  if (IsFixedPress(device, code)) return {BindResult::Fixed};
  if (device == InputDevice::MouseButton && code == engine::mouse::Left) return {BindResult::Pointer};
  const ControlAction* mine = FindControlAction(action);
  if (!mine || !Sensible(device, code)) return {BindResult::Fixed};
  const bool has = std::any_of(table.begin(), table.end(),
                               [&](const Binding& b) { return b.action == action && Same(b, device, code); });
  // Handled before the limit is checked, so an action that is full can still give a press up.
  if (has) {
    if (IsLast(table, action, device)) return {BindResult::KeepsOne, action};
    Erase(table, action, device, code);
    return {BindResult::Removed};
  }
  // The limit counts all devices together. It comes before the search through other actions, so a
  // full action takes nothing from them.
  if (BindingsOf(table, action).size() >= kMaxBindingsPerAction) return {BindResult::Full};
  // Another action of the same kind (both the menus', or both the run's) gives it up.
  ActionId from = action;
  for (const Binding& b : table) {
    if (b.action == action || !Same(b, device, code)) continue;
    const ControlAction* other = FindControlAction(b.action);
    // Only an action of the same kind gives up the press: Space given to Pause leaves Shape, but a
    // Space on Select stays, because Select belongs to the menus.
    if (!other || other->inRun != mine->inRun) continue;
    if (IsLast(table, b.action, device)) return {BindResult::KeepsOne, b.action};
    from = b.action;
  }
  // Waits until the loop is over: erasing inside it would invalidate the iteration, and a KeepsOne
  // found there must leave the table whole.
  if (from != action) Erase(table, from, device, code);
  Insert(table, Make(action, device, code));
  return {from != action ? BindResult::Moved : BindResult::Added, from};
}

std::vector<Binding> BindingsOf(std::span<const Binding> table, ActionId action) {
  std::vector<Binding> out;
  for (const Binding& b : table)
    if (b.action == action) out.push_back(b);
  return out;
}

// An action without bindings gives an empty text, which ControlsFromStore answers with the shipped
// bindings.
std::string StoredText(std::span<const Binding> table, ActionId action) {
  std::string text;
  for (const Binding& b : table) {
    if (b.action != action) continue;
    if (!text.empty()) text += ' ';
    text += DeviceWord(b.device);
    text += ':';
    text += std::to_string(b.code);
  }
  return text;
}

// Each action ends with either its cleaned stored list or the shipped one, and an empty list is
// the sign to use the shipped one. Actions that are not in kActions have no store key and so get
// the shipped bindings.
std::vector<Binding> ControlsFromStore(const engine::SettingsStore& store) {
  std::vector<Binding> table;
  const auto& defaults = Defaults();
  // In the shipped table's order of actions.
  std::vector<ActionId> order;
  for (const Binding& b : defaults)
    if (std::find(order.begin(), order.end(), b.action) == order.end()) order.push_back(b.action);
  for (ActionId action : order) {
    const ControlAction* a = FindControlAction(action);
    std::vector<Binding> mine;
    const bool stored = a && store.HasKey(a->storeKey);
    if (stored) {
      const std::string text = store.GetString(a->storeKey);
      bool dropped = false;
      std::string_view rest = text;
      while (!rest.empty()) {
        // Without a further space, substr takes the npos as "up to the end", and the emptied rest
        // ends the loop. Doubled spaces give empty words, which are skipped without counting as
        // dropped.
        const auto space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        if (word.empty()) continue;
        Binding b;
        // ParseEntry must come first, since it fills the binding the other tests read. Escape and
        // back pass only on Back and Pause, F11 on nothing; a press repeated within the action or
        // a ninth one is dropped as well.
        const bool ok =
            ParseEntry(word, action, b) && !(IsFixedPress(b.device, b.code) && !IsFixed(b)) &&
            !std::any_of(mine.begin(), mine.end(), [&](const Binding& m) { return Same(m, b.device, b.code); }) &&
            mine.size() < kMaxBindingsPerAction;
        if (ok)
          mine.push_back(b);
        else
          dropped = true;
      }
      // The fixed ones are there whatever the file says.
      for (const Binding& d : defaults)
        if (d.action == action && IsFixed(d) &&
            !std::any_of(mine.begin(), mine.end(), [&](const Binding& m) { return Same(m, d.device, d.code); }))
          mine.insert(mine.begin(), d);
      if (dropped)
        engine::Log::Warning(std::string("Controls: some of ") + a->storeKey + " made no sense and were left out");
      // Checked after the fixed bindings are back in, so Escape counts as a key: a stored Pause
      // with only a pad button passes, while one with only mouse buttons loses its whole list to
      // the shipped one.
      if (Count(mine, action, InputDevice::Key) == 0 || Count(mine, action, InputDevice::PadButton) == 0) {
        engine::Log::Warning(std::string("Controls: ") + a->storeKey +
                             " had no key or no pad button; the shipped ones are back");
        mine.clear();
      }
    }
    if (mine.empty()) mine = BindingsOf(defaults, action);
    table.insert(table.end(), mine.begin(), mine.end());
  }
  return table;
}

// Sorted copies make the order irrelevant, but repeats still count: a binding held twice differs
// from one held once. The repeat flag is compared too.
bool SameControls(std::span<const Binding> a, std::span<const Binding> b) {
  auto key = [](const Binding& x) { return std::tuple(x.action, static_cast<int>(x.device), x.code, x.repeats); };
  std::vector<std::tuple<ActionId, int, int, bool>> x, y;
  for (const Binding& v : a) x.push_back(key(v));
  for (const Binding& v : b) y.push_back(key(v));
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

// The comparison covers the whole table, so changing one action writes the keys of all of them,
// unchanged ones included.
void StoreControls(engine::SettingsStore& store, std::span<const Binding> table) {
  const bool shipped = SameControls(table, Defaults());
  for (const ControlAction& a : kActions) {
    if (shipped)
      store.DeleteKey(a.storeKey);
    else
      store.SetString(a.storeKey, StoredText(table, a.action));
  }
}

// Tables must reach the map through here; one set on the map directly would leave the revision
// behind.
void InstallControls(engine::InputMap& map, std::span<const Binding> table) {
  map.SetBindings(table);
  ++revision;
}

std::uint32_t ControlsRevision() { return revision; }

// One stored key is enough to replace the map's table; actions without a key get their shipped
// bindings in ControlsFromStore.
void LoadControls(engine::InputMap& map, const engine::SettingsStore& store) {
  const bool stored = std::any_of(std::begin(kActions), std::end(kActions),
                                  [&](const ControlAction& a) { return store.HasKey(a.storeKey); });
  if (stored)
    InstallControls(map, ControlsFromStore(store));
  else
    EnsureControls(map);  // a table the game set already stays
}

}  // namespace game
