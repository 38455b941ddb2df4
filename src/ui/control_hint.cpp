/*
 * Fills the player's current key or button name into a caption and redoes it when something the
 * name depends on has changed. Update compares the remembered revision, device, pad kind and
 * language with the current ones. Refresh remembers them anew and passes the text from HintKeys to
 * the label's CaptionText.
 */
#include "ui/control_hint.hpp"

#include "core/controls.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"
#include "ui/captions.hpp"
#include "ui/control_names.hpp"

namespace game {

void ControlHint::Update() {
  const engine::InputState& in = engine::Engine::Current().input();
  const bool padShown = in.lastDevice == engine::InputDevice::PadButton && in.padKind != engine::PadKind::None;
  const auto device = padShown ? engine::InputDevice::PadButton : engine::InputDevice::Key;
  if (set_ && revision_ == ControlsRevision() && device_ == device && pad_ == in.padKind && language_ == Util::Language)
    return;
  Refresh();
}

void ControlHint::Refresh() {
  engine::Engine& e = engine::Engine::Current();
  const engine::InputState& in = e.input();
  revision_ = ControlsRevision();
  // This must stay the same test as in Update; if the two differed, the remembered device would
  // not match and the label could be rebuilt every frame.
  device_ = in.lastDevice == engine::InputDevice::PadButton && in.padKind != engine::PadKind::None
                ? engine::InputDevice::PadButton
                : engine::InputDevice::Key;
  pad_ = in.padKind;
  language_ = Util::Language;
  set_ = true;
  if (auto* caption = gameObject().GetComponent<CaptionText>()) {
    caption->value = HintKeys(e.actions().bindings(), action, in);
    caption->Refresh();
  }
}

ControlHint& MarkControlHint(engine::Text& text, const char* key, engine::ActionId action) {
  // The caption comes first because Refresh writes into the CaptionText that this call puts on the
  // label.
  MarkCaption(text, key);
  auto* hint = text.gameObject().GetComponent<ControlHint>();
  if (!hint) hint = &text.gameObject().AddComponent<ControlHint>();
  hint->action = action;
  hint->Refresh();
  return *hint;
}

}  // namespace game
