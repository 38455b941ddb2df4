#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace engine {
namespace {

Vec2 DirectionOf(NavDirection d) {
  switch (d) {
    case NavDirection::Up: return Vec2(0, 1);
    case NavDirection::Down: return Vec2(0, -1);
    case NavDirection::Left: return Vec2(-1, 0);
    case NavDirection::Right: return Vec2(1, 0);
    case NavDirection::None: break;
  }
  return Vec2(0);
}

bool Overlaps(const UiRect& r, Vec2 display) {
  return r.max().x > 0 && r.max().y > 0 && r.min.x < display.x && r.min.y < display.y;
}

// Every event system that exists, enabled or not: removal must reach them all.
std::vector<EventSystem*>& AllSystems() {
  static std::vector<EventSystem*> all;
  return all;
}

}  // namespace

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  focusFromPointer_ = false;
  if (selected == selected_) return;
  GameObject* previous = selected_;
  selected_ = selected;
  if (previous && !previous->destroyed()) {
    for (std::size_t i = 0; i < previous->components().size(); ++i)
      if (auto* handler = dynamic_cast<SelectHandler*>(previous->components()[i].get())) handler->OnDeselect();
    if (selected_ != selected) return;  // a handler moved the focus on
  }
  if (selected) {
    TraceFocus(selected);
    // Index loop: a handler may add components or move the focus again.
    for (std::size_t i = 0; i < selected->components().size(); ++i)
      if (auto* handler = dynamic_cast<SelectHandler*>(selected->components()[i].get())) {
        handler->OnSelect();
        if (selected_ != selected) return;
      }
  }
  onFocusChanged.RaiseWhile([&] { return selected_ == selected; }, selected);
}

void EventSystem::TraceFocus(GameObject* object) {
  // A handler that re-focuses its own object (through null) is not a move.
  if (object == lastTraced_) return;
  lastTraced_ = object;
  if (!Trace::Enabled()) return;
  Trace::Fields f;
  f["name"] = object->name();
  Trace::Emit("focus", f);
}

bool EventSystem::InInputScope(const GameObject* object) const {
  if (!inputRoot) return true;
  for (const GameObject* o = object; o; o = o->parent())
    if (o == inputRoot) return true;
  return false;
}

void EventSystem::Forget(const GameObject& object) {
  if (inputRoot == &object) inputRoot = nullptr;
  if (selected_ == &object) selected_ = nullptr;
  if (lastTraced_ == &object) lastTraced_ = nullptr;
  if (pressed_ == &object) pressed_ = nullptr;
  if (hovered_ == &object) hovered_ = nullptr;
  if (firstSelectedGameObject == &object) firstSelectedGameObject = nullptr;
  if (topTarget_ == &object) topTarget_ = nullptr;
  std::erase_if(candidates_, [&](const Candidate& c) { return &c.button->gameObject() == &object; });
}

void EventSystem::ForgetEverywhere(const GameObject& object) {
  for (EventSystem* system : AllSystems()) system->Forget(object);
}

void EventSystem::OnEnable() {
  if (std::find(AllSystems().begin(), AllSystems().end(), this) == AllSystems().end()) AllSystems().push_back(this);
  std::erase(enabled_, this);
  enabled_.push_back(this);
}

void EventSystem::OnDisable() { std::erase(enabled_, this); }

void EventSystem::OnDestroy() {
  std::erase(enabled_, this);
  std::erase(AllSystems(), this);
}

Button* EventSystem::ButtonAt(const GameObject* target) const {
  for (const GameObject* o = target; o; o = o->parent())
    if (Button* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

void EventSystem::Survey(Vec2 display, bool wantPointer, Vec2 pointer) {
  candidates_.clear();
  topTarget_ = nullptr;
  topInteractable_ = false;
  layout_.ForEachShown(gameObject().world(), display, [&](const UiNode& n) {
    Button* b = n.object->GetComponent<Button>();
    const bool live = b && b->isActiveAndEnabled();
    if (wantPointer && n.pixels.Contains(pointer)) {
      const Image* image = n.object->GetComponent<Image>();
      if (live || (image && image->isActiveAndEnabled() && image->raycastTarget)) {
        topTarget_ = n.object;
        topInteractable_ = n.interactable;
      }
    }
    if (live && b->navigable && b->interactable && n.interactable && !n.pixels.Empty() && Overlaps(n.pixels, display) &&
        InInputScope(n.object))
      candidates_.push_back({b, n.pixels});
  });
}

void EventSystem::SetHovered(GameObject* object) {
  if (hovered_ == object) return;
  if (hovered_)
    if (Button* b = hovered_->GetComponent<Button>()) b->SetPointerInside(false);
  hovered_ = object;
  if (hovered_)
    if (Button* b = hovered_->GetComponent<Button>()) b->SetPointerInside(true);
}

void EventSystem::PointerDown(Vec2 position, Vec2 display) {
  pointer_ = position;
  Survey(display, true, position);
  pointerOverUi_ = pointerOverUi_ || topTarget_ != nullptr;
  Button* b = ButtonAt(topTarget_);
  // A button that is fading in or out (or under a group that takes no input, or outside the
  // input root) is not pressed.
  if (!b || !b->IsInteractable() || !topInteractable_ || !InInputScope(&b->gameObject())) {
    pressed_ = nullptr;
    SetSelectedGameObject(nullptr);
    return;
  }
  pressed_ = &b->gameObject();
  b->SetPointerDown(true);
  SetHovered(pressed_);
  if (b->navigable) {
    SetSelectedGameObject(pressed_);
    focusFromPointer_ = selected_ == pressed_;
  }
}

void EventSystem::PointerUp(Vec2 position, Vec2 display) {
  pointer_ = position;
  Survey(display, true, position);
  pointerOverUi_ = pointerOverUi_ || topTarget_ != nullptr;
  GameObject* was = pressed_;
  pressed_ = nullptr;
  if (!was) return;
  Button* pressedButton = was->GetComponent<Button>();
  if (pressedButton) pressedButton->SetPointerDown(false);
  Button* under = ButtonAt(topTarget_);
  // A click is a press and a release on the same button; the handler may change anything.
  if (under && under == pressedButton && under->IsInteractable() && topInteractable_ &&
      InInputScope(&under->gameObject())) {
    under->Click();
    onClicked.Raise(*under);
  }
}

bool EventSystem::Submit() {
  if (!selected_ || selected_->destroyed() || !selected_->activeInHierarchy()) return false;
  Button* b = selected_->GetComponent<Button>();
  if (!b || !b->isActiveAndEnabled() || !b->IsInteractable() || !InInputScope(selected_)) return false;
  b->FlashPressed();
  b->Click();
  onClicked.Raise(*b);
  return true;
}

void EventSystem::Navigate(NavDirection direction) {
  if (direction == NavDirection::None || !Engine::Exists()) return;
  if (selected_ && !selected_->destroyed() && selected_->activeInHierarchy() && InInputScope(selected_))
    for (std::size_t i = 0; i < selected_->components().size(); ++i)
      if (auto* handler = dynamic_cast<MoveHandler*>(selected_->components()[i].get());
          handler && handler->OnMove(direction))
        return;
  const Vec2 display = Engine::Current().platform().DisplaySize();
  Survey(display, false, Vec2(0));
  if (candidates_.empty()) return;

  std::optional<UiRect> from;
  if (selected_ && !selected_->destroyed() && selected_->activeInHierarchy() && InInputScope(selected_))
    from = UiLayout::ScreenRect(*selected_, display);
  if (!from) {
    // Nothing focused: the scene's first choice, else the top-left button shown.
    for (const Candidate& c : candidates_)
      if (&c.button->gameObject() == firstSelectedGameObject) {
        SetSelectedGameObject(firstSelectedGameObject);
        return;
      }
    const Candidate* best = &candidates_.front();
    for (const Candidate& c : candidates_) {
      const Vec2 p = c.rect.center(), q = best->rect.center();
      if (p.y > q.y + 0.5f || (std::abs(p.y - q.y) <= 0.5f && p.x < q.x)) best = &c;
    }
    SetSelectedGameObject(&best->button->gameObject());
    return;
  }
  const Vec2 dir = DirectionOf(direction);
  // First the buttons straight that way, in the beam the focused rectangle casts (they share
  // some of its width going up or down, some of its height going sideways): the nearest edge
  // wins, then the one most in line. So down from a wide button lands on the row of two under
  // it rather than on a button further down that happens to be centred.
  const bool vertical = dir.y != 0.0f;
  const Candidate* best = nullptr;
  float bestGap = 0.0f, bestOffset = 0.0f;
  for (const Candidate& c : candidates_) {
    if (&c.button->gameObject() == selected_) continue;
    const float lo = vertical ? std::max(c.rect.min.x, from->min.x) : std::max(c.rect.min.y, from->min.y);
    const float hi = vertical ? std::min(c.rect.max().x, from->max().x) : std::min(c.rect.max().y, from->max().y);
    if (hi - lo <= 0.5f) continue;
    const float gap = vertical ? (dir.y > 0 ? c.rect.min.y - from->max().y : from->min.y - c.rect.max().y)
                               : (dir.x > 0 ? c.rect.min.x - from->max().x : from->min.x - c.rect.max().x);
    if (gap < -0.5f) continue;  // not beyond the focused button's edge
    const Vec2 d = c.rect.center() - from->center();
    const float offset = std::abs(vertical ? d.x : d.y);
    if (!best || gap < bestGap - 0.5f || (std::abs(gap - bestGap) <= 0.5f && offset < bestOffset - 0.5f)) {
      best = &c;
      bestGap = gap;
      bestOffset = offset;
    }
  }
  if (best) {
    SetSelectedGameObject(&best->button->gameObject());
    return;
  }
  // Otherwise, from the edge of the focused rectangle that faces the direction, the one most in
  // line and nearest: the largest dot / distance squared.
  const Vec2 start = from->center() + dir * from->size * 0.5f;
  float bestScore = 0.0f;
  for (const Candidate& c : candidates_) {
    if (&c.button->gameObject() == selected_) continue;
    const Vec2 v = c.rect.center() - start;
    const float along = glm::dot(dir, v);
    if (along <= 0.0f) continue;
    const float score = along / std::max(glm::dot(v, v), 1e-6f);
    if (score > bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  if (best) SetSelectedGameObject(&best->button->gameObject());
}

void EventSystem::Update() {
  if (current() != this) return;
  auto& e = Engine::Current();
  const InputState& in = e.input();
  const Vec2 display = e.platform().DisplaySize();
  pointerOverUi_ = false;

  // Touches: the first new touch presses; the same finger releases.
  if (pressed_ && touchPress_) {
    const Touch* held = nullptr;
    for (std::size_t i = 0; i < in.touchCount; ++i)
      if (in.touches[i].fingerId == pressFinger_) held = &in.touches[i];
    if (!held || held->phase == TouchPhase::Canceled) {
      if (Button* b = pressed_->GetComponent<Button>()) b->SetPointerDown(false);
      pressed_ = nullptr;
      SetHovered(nullptr);
    } else if (held->phase == TouchPhase::Ended) {
      PointerUp(held->position, display);
      SetHovered(nullptr);
    } else {
      pointer_ = held->position;
      Survey(display, true, held->position);
      pointerOverUi_ = topTarget_ != nullptr;
      Button* under = ButtonAt(topTarget_);
      SetHovered(under ? &under->gameObject() : nullptr);
    }
    if (!pressed_) touchPress_ = false;
  }
  if (!pressed_) {
    for (std::size_t i = 0; i < in.touchCount; ++i)
      if (in.touches[i].phase == TouchPhase::Began) {
        touchPress_ = true;
        pressFinger_ = in.touches[i].fingerId;
        PointerDown(in.touches[i].position, display);
        if (!pressed_) touchPress_ = false;
        break;
      }
  }

  // The mouse, when no touch is at work: each press and release of the frame in turn.
  InputMap& actions = e.actions();
  if (in.touchCount == 0 && !touchPress_) {
    for (const ActionEvent& a : actions.actions()) {
      if (a.action == ui_actions::PointerDown) PointerDown(a.position, display);
      if (a.action == ui_actions::PointerUp && pressed_) PointerUp(a.position, display);
    }
    if (!e.platform().IsMobile() && in.mousePresent) {
      pointer_ = in.mousePosition;
      Survey(display, true, in.mousePosition);
      pointerOverUi_ = pointerOverUi_ || topTarget_ != nullptr;
      Button* under = ButtonAt(topTarget_);
      SetHovered(under ? &under->gameObject() : nullptr);
    }
  }

  // Then the keys, pad and remote, in the order they came.
  for (const ActionEvent& a : actions.actions()) {
    switch (a.action) {
      case ui_actions::NavigateUp: Navigate(NavDirection::Up); break;
      case ui_actions::NavigateDown: Navigate(NavDirection::Down); break;
      case ui_actions::NavigateLeft: Navigate(NavDirection::Left); break;
      case ui_actions::NavigateRight: Navigate(NavDirection::Right); break;
      case ui_actions::Select:
        // The select that pressed a button is answered: nothing else takes it this frame.
        if (Submit()) actions.Take(a);
        break;
      default: break;
    }
  }
}

}  // namespace engine
