#include "core/controls.hpp"

#include <iterator>
#include <vector>

namespace game {
namespace {

using engine::Binding;
using engine::InputDevice;
namespace keys = engine::keys;
namespace pad = engine::pad;

constexpr ControlAction kActions[] = {
    {actions::Shape, "Shape"},       {actions::Select, "Select"},       {actions::Back, "Back"},
    {actions::Pause, "Pause"},       {actions::NavigateUp, "Up"},       {actions::NavigateDown, "Down"},
    {actions::NavigateLeft, "Left"}, {actions::NavigateRight, "Right"},
};

// The game's own on the keys that already select (the shape) and go back (pause), after the
// engine's interface bindings.
constexpr Binding kGameBindings[] = {
    {InputDevice::Key, keys::Space, actions::Shape},       {InputDevice::Key, keys::Return, actions::Shape},
    {InputDevice::Key, keys::KeypadEnter, actions::Shape}, {InputDevice::Key, keys::Select, actions::Shape},
    {InputDevice::PadButton, pad::A, actions::Shape},      {InputDevice::Key, keys::Escape, actions::Pause},
    {InputDevice::Key, keys::AcBack, actions::Pause},      {InputDevice::PadButton, pad::B, actions::Pause},
};

const std::vector<Binding>& Defaults() {
  static const std::vector<Binding> table = [] {
    const auto ui = engine::DefaultUiBindings();
    std::vector<Binding> all(ui.begin(), ui.end());
    all.insert(all.end(), std::begin(kGameBindings), std::end(kGameBindings));
    return all;
  }();
  return table;
}

}  // namespace

std::span<const ControlAction> ControlActions() { return kActions; }

const ControlAction* FindControlAction(std::string_view name) {
  for (const ControlAction& a : kActions)
    if (name == a.name) return &a;
  return nullptr;
}

std::span<const engine::Binding> DefaultControls() { return Defaults(); }

void EnsureControls(engine::InputMap& map) {
  if (map.usesEngineDefaults()) map.SetBindings(Defaults());
}

}  // namespace game
