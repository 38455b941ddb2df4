/*
 * Works out a button's state each frame and tints its target picture to match. Update picks the
 * state's colour and fades tint_ towards it; ApplyTint then writes that tint times base_, the
 * picture's own colour. The last colour written is remembered, so a different one found on the
 * picture becomes the new base_. OnDisable puts base_ back and arms snap_, which makes the next
 * Update skip the fade.
 */
#include "engine/ui/button.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"

namespace engine {
namespace {

Color Times(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

Color Lerp(const Color& a, const Color& b, float k) {
  return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k);
}

Color Clamped(const Color& c) {
  return Color(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
               std::clamp(c.a, 0.0f, 1.0f));
}

}  // namespace

bool Button::IsInteractable() const {
  if (!interactable) return false;
  // One enabled group with interactable off, on this object or an ancestor, is enough; a group
  // nearer the button cannot switch it back on.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        group && group->isActiveAndEnabled() && !group->interactable)
      return false;
  return true;
}

Button::State Button::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  const double now = Engine::Exists() ? Engine::Current().time().unscaledTime : 0.0;
  // A held button that the pointer has slid off falls through to the later states, unless a submit
  // flash is still running.
  if ((pointerDown_ && pointerInside_) || now < pressedUntil_) return State::Pressed;
  if (const EventSystem* events = EventSystem::current();
      events && events->currentSelectedGameObject() == &gameObject())
    return State::Selected;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

Color Button::StateColor(State state) const {
  switch (state) {
    case State::Normal: return colors.normalColor;
    case State::Highlighted: return colors.highlightedColor;
    case State::Pressed: return colors.pressedColor;
    case State::Selected: return colors.selectedColor;
    case State::Disabled: return colors.disabledColor;
  }
  return colors.normalColor;
}

Image* Button::Target() const { return targetGraphic ? targetGraphic : gameObject().GetComponent<Image>(); }

void Button::FlashPressed() {
  const double now = Engine::Exists() ? Engine::Current().time().unscaledTime : 0.0;
  pressedUntil_ = now + std::max(colors.fadeDuration, 0.1f);
}

void Button::Awake() {
  // The tint only feeds pixels: where nothing is drawn a button has nothing to do each frame.
  if (Engine::Exists() && !Engine::Current().platform().Draws()) StopUpdates();
}

void Button::Update() {
  if (transition == Transition::None) return;
  const Color m(colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier, colors.colorMultiplier);
  const Color target = Times(StateColor(CurrentState()), m);
  if (snap_) {
    snap_ = false;
    tint_ = fadeFrom_ = fadeTo_ = target;
  } else if (target != fadeTo_) {
    // A change in mid-fade starts from the tint on show, so the colour does not jump. Going from
    // 1.0 to 0.78 over 0.1 s, 0.05 s in gives k = 0.5 and a tint of 0.89.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeElapsed_ = 0.0f;
  }
  if (tint_ != fadeTo_) {
    fadeElapsed_ += static_cast<float>(Engine::Current().time().unscaledDeltaTime);
    const float k = colors.fadeDuration > 0.0f ? std::clamp(fadeElapsed_ / colors.fadeDuration, 0.0f, 1.0f) : 1.0f;
    tint_ = k >= 1.0f ? fadeTo_ : Lerp(fadeFrom_, fadeTo_, k);
  }
  ApplyTint();
}

void Button::ApplyTint() {
  Image* image = Target();
  if (!image) return;
  // Someone else recoloured the picture (or it is a new one): that is its own colour now.
  if (image != baseOf_ || image->color != written_) {
    base_ = image->color;
    baseOf_ = image;
  } else if (tintWritten_ && tint_ == writtenTint_) {
    return;  // what is there is what would be written (a still button, most frames)
  }
  // A colorMultiplier above 1 can push a channel past 1. written_ must hold the clamped value, or
  // the next frame would take it for an outside change.
  image->color = Clamped(Times(base_, tint_));
  written_ = image->color;
  writtenTint_ = tint_;
  tintWritten_ = true;
}

void Button::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  pressedUntil_ = -1.0;
  snap_ = true;
  // Forces a write after re-enabling: with an unchanged tint, ApplyTint would otherwise return
  // early and leave the picture untinted.
  tintWritten_ = false;
  // Leave the picture in its own colour while hidden.
  if (Image* image = Target(); image && image == baseOf_ && image->color == written_) {
    image->color = base_;
    written_ = base_;
  }
}

}  // namespace engine
