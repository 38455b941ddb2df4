/*
 * Carries a rebinding from the pressed row to the stored result. Listen asks the input system to
 * capture the next press, Update polls for it, and Apply lets BindPress edit a copy of the table,
 * which is installed and saved only if it changed. Apply and Reset both end in Refresh, which
 * rewrites the rows and, through ShowStatus, the status line. ControlsScreen swaps the panel's
 * screen with the settings screen and ends a pending wait on the way out.
 */
#include "ui/controls_screen.hpp"

#include <string>

#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "ui/control_names.hpp"
#include "util/captions.hpp"

namespace game {
namespace {

// These names go into the trace only; the player's wording is chosen in ShowStatus.
const char* OutcomeName(BindResult r) {
  switch (r) {
    case BindResult::Added: return "added";
    case BindResult::Removed: return "removed";
    case BindResult::Moved: return "moved";
    case BindResult::Cancelled: return "cancelled";
    case BindResult::KeepsOne: return "keepsOne";
    case BindResult::Fixed: return "fixed";
    case BindResult::Pointer: return "pointer";
    case BindResult::Full: return "full";
  }
  return "";
}

const char* ActionName(engine::ActionId action) {
  const ControlAction* a = FindControlAction(action);
  return a ? a->name : "";
}

// The action's row caption, in the sentence's case ("Change shape" rather than "CHANGE SHAPE").
std::string ActionWords(engine::ActionId action) { return std::string(captions::Text(ControlCaptionKey(action))); }

// A caption with two "{}": the first gets `a`, the second `b`.
std::string Format2(const char* key, const std::string& a, const std::string& b) {
  // The second search runs on the text already filled with `a` and takes the first "{}" it still
  // finds. A caption without a second one leaves `b` out.
  std::string text = captions::Format(key, a);
  if (const auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, b);
  return text;
}

// With no pad connected the rows still need names for their pad bindings, so None becomes Generic.
engine::PadKind PadInHand() {
  const engine::PadKind kind = engine::Engine::Current().input().padKind;
  return kind == engine::PadKind::None ? engine::PadKind::Generic : kind;
}

void Trace(const char* op, engine::ActionId action, const engine::Binding* binding, engine::ActionId other,
           bool withOther) {
  // Leaves before building any field, so a disabled trace costs only this test.
  if (!engine::Trace::Enabled()) return;
  engine::Trace::Fields f;
  f["op"] = op;
  f["action"] = ActionName(action);
  if (binding) {
    // StoredText takes a whole table, so the binding is copied into a table of one and given the
    // action it is asked for.
    std::vector<engine::Binding> one{*binding};
    one[0].action = action;
    f["binding"] = StoredText(one, action);
  }
  if (withOther) f["other"] = ActionName(other);
  engine::Trace::Emit("controls", f);
}

}  // namespace

// An action without a row caption gives an empty key.
const char* ControlCaptionKey(engine::ActionId action) {
  switch (action) {
    case actions::Shape: return "controls.shape";
    case actions::Pause: return "controls.pause";
    case actions::Select: return "controls.select";
    case actions::Back: return "controls.back";
    case actions::NavigateUp: return "controls.up";
    case actions::NavigateDown: return "controls.down";
    case actions::NavigateLeft: return "controls.left";
    case actions::NavigateRight: return "controls.right";
    default: return "";
  }
}

// A row number past the end is ignored. listening_ is set before ShowStatus, which reads it to
// name the action being waited for.
void ControlsPanel::Listen(std::size_t row) {
  if (row >= rows.size()) return;
  listening_ = static_cast<int>(row);
  engine::Engine::Current().actions().CaptureNext();
  said_ = Said::Waiting;
  ShowStatus();
}

void ControlsPanel::StopListening() {
  // Cancels only a wait this panel started. It also makes a second call harmless, as when Close
  // has stopped the wait and OnDisable then runs.
  if (listening_ < 0) return;
  listening_ = -1;
  engine::Engine::Current().actions().CancelCapture();
}

void ControlsPanel::Reset() {
  // Ends the wait first, so that a press still to come is not bound on top of the defaults.
  StopListening();
  engine::Engine& e = engine::Engine::Current();
  InstallControls(e.actions(), DefaultControls());
  StoreControls(e.store(), DefaultControls());
  e.store().Save();
  said_ = Said::Reset;
  Trace("reset", 0, nullptr, 0, false);
  Refresh();
}

// Needs listening_ to be a valid row, which Update checks. The action is read before listening_ is
// cleared, since the row number is lost after that.
void ControlsPanel::Apply(engine::InputDevice device, int code) {
  engine::Engine& e = engine::Engine::Current();
  const engine::ActionId action = rows[static_cast<std::size_t>(listening_)].action;
  listening_ = -1;
  const auto bound = e.actions().bindings();
  // BindPress edits this copy, so a refused or cancelled press leaves the installed controls as
  // they were.
  std::vector<engine::Binding> table(bound.begin(), bound.end());
  outcome_ = BindPress(table, action, device, code);
  action_ = action;
  binding_ = engine::Binding{device, code, action};
  // Only these three outcomes alter the table; the others skip the install and the save and just
  // set the status line.
  const bool changed = outcome_.result == BindResult::Added || outcome_.result == BindResult::Removed ||
                       outcome_.result == BindResult::Moved;
  if (changed) {
    InstallControls(e.actions(), table);
    StoreControls(e.store(), table);
    e.store().Save();
  }
  said_ = Said::Outcome;
  // The other action is traced only for Moved, where it lost the binding, and for KeepsOne.
  Trace(OutcomeName(outcome_.result), action, &binding_, outcome_.other,
        outcome_.result == BindResult::Moved || outcome_.result == BindResult::KeepsOne);
  Refresh();
}

void ControlsPanel::Refresh() {
  engine::Engine& e = engine::Engine::Current();
  // Remembers what the texts are built from; Update compares these three values and calls back
  // here when one differs.
  revision_ = ControlsRevision();
  pad_ = e.input().padKind;
  language_ = Util::Language;
  const auto table = e.actions().bindings();
  for (const Row& r : rows)
    if (r.bindings) {
      std::string line = BindingsLine(table, r.action, PadInHand());
      if (r.bindings->text != line) r.bindings->text = std::move(line);
    }
  ShowStatus();
}

void ControlsPanel::ShowStatus() {
  if (!status) return;
  std::string text;
  switch (said_) {
    case Said::Nothing: break;
    case Said::HowTo: text = captions::Text("controls.howTo"); break;
    case Said::Waiting:
      text = ActionWords(rows[static_cast<std::size_t>(std::max(listening_, 0))].action) + ": " +
             std::string(captions::Text("controls.waiting"));
      break;
    case Said::Reset: text = captions::Text("controls.resetDone"); break;
    // The sentence is rebuilt from the kept outcome and binding, so it follows a change of
    // language or pad. Moved names the binding and the action it was taken from, KeepsOne only
    // that other action, and Full the action that was being bound.
    case Said::Outcome: {
      const std::string name = BindingName(binding_, PadInHand());
      switch (outcome_.result) {
        case BindResult::Added: text = captions::Format("controls.added", name); break;
        case BindResult::Removed: text = captions::Format("controls.removed", name); break;
        case BindResult::Moved: text = Format2("controls.moved", name, ActionWords(outcome_.other)); break;
        case BindResult::Cancelled: text = captions::Text("controls.cancelled"); break;
        case BindResult::KeepsOne: text = captions::Format("controls.keepsOne", ActionWords(outcome_.other)); break;
        case BindResult::Fixed: text = captions::Text("controls.fixedKey"); break;
        case BindResult::Pointer: text = captions::Text("controls.pointer"); break;
        case BindResult::Full: text = captions::Format("controls.full", ActionWords(action_)); break;
      }
      break;
    }
  }
  if (status->text != text) status->text = std::move(text);
}

void ControlsPanel::Update() {
  engine::Engine& e = engine::Engine::Current();
  if (listening_ >= 0) {
    // Taking the press comes before the capturing test: a wait that has ended with a press must be
    // applied, not treated as one ended elsewhere.
    if (const auto press = e.actions().TakeCaptured()) {
      Apply(press->device, press->code);
    } else if (!e.actions().capturing()) {
      listening_ = -1;  // someone else ended the wait
    }
  }
  if (revision_ != ControlsRevision() || pad_ != e.input().padKind || language_ != Util::Language) Refresh();
}

engine::GameObject* ControlsScreen::Root() const { return host_.Screen(ScreenType::Controls); }

void ControlsScreen::Open() {
  engine::ShowScreen(Root(), true);
  engine::ShowScreen(host_.Screen(ScreenType::Settings), false);
  if (ControlsPanel* panel = view.panel) {
    // Brings rows and status up to date as the screen opens, then puts the selection on the first
    // row's button.
    panel->Refresh();
    if (!panel->rows.empty()) host_.ButtonSelect(panel->rows.front().button);
  }
}

void ControlsScreen::Close() {
  // The wait ends before the screen is hidden; otherwise the next press, made in the settings,
  // would still be captured.
  if (ControlsPanel* panel = view.panel) panel->StopListening();
  engine::ShowScreen(Root(), false);
  engine::ShowScreen(host_.Screen(ScreenType::Settings), true);
  // Returns the selection to the button for this screen, or to the close button where the settings
  // have none.
  host_.ButtonSelect(views_.ControlsButton ? views_.ControlsButton : views_.SettingsCloseButton);
}

void ControlsScreen::OnClickControlsReset() {
  if (view.panel) view.panel->Reset();
}

}  // namespace game
