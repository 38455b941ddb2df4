/*
 * Finds menu controls by object name and writes pointer input into an InputState, so that a menu
 * can be worked without a real pointer. FindPressable returns a button only if a press at its
 * centre would land on it, and FindSlide builds on that for sliders. The points they give suit
 * PointerDown, PointerMove and PointerUp, used in that order, each of which writes either a touch
 * or the mouse fields.
 */
#include "ui/menu_driver.hpp"

#include "core/difficulty.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_state.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_layout.hpp"

namespace game::menu_driver {
namespace {
constexpr long long kDriverFinger = 7001;  // apart from any real finger

// The object counts as within itself, so a hit on the button or on a child such as its picture
// passes. A null object gives false.
bool Within(const engine::GameObject* object, const engine::GameObject& ancestor) {
  for (const engine::GameObject* o = object; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}
}  // namespace

std::optional<Target> FindPressable(engine::World& world, std::string_view name) {
  engine::Button* button = nullptr;
  // Hidden or disabled buttons of the same name are passed over; if several qualify, the last one
  // found is used.
  for (engine::Button* b : world.FindObjectsOfType<engine::Button>())
    if (b->gameObject().name() == name && b->isActiveAndEnabled() && b->IsInteractable()) button = b;
  if (!button) return std::nullopt;
  // Only the top screen takes input.
  if (const auto* events = engine::EventSystem::current(); events && !events->InInputScope(&button->gameObject()))
    return std::nullopt;
  const engine::Vec2 display = engine::Engine::Current().platform().DisplaySize();
  // Where it is drawn, whether it takes input, and what lies on top at its centre.
  static engine::UiLayout layout;
  std::optional<engine::UiRect> rect;
  bool interactable = false;
  layout.ForEachShown(world, display, [&](const engine::UiNode& n) {
    if (n.object == &button->gameObject()) {
      rect = n.pixels;
      interactable = n.interactable;
    }
  });
  // No rectangle means the layout did not show the button at all.
  if (!rect || rect->Empty() || !interactable) return std::nullopt;
  const engine::Vec2 centre = rect->center();
  if (centre.x < 0 || centre.y < 0 || centre.x > display.x || centre.y > display.y) return std::nullopt;
  const engine::GameObject* top = nullptr;
  // A second pass finds what covers the centre. Each hit replaces the one before, so the last node
  // visited counts as the top; labels and images that are not raycast targets are ignored.
  layout.ForEachShown(world, display, [&](const engine::UiNode& n) {
    if (!n.pixels.Contains(centre)) return;
    const auto* image = n.object->GetComponent<engine::Image>();
    const auto* b = n.object->GetComponent<engine::Button>();
    if ((b && b->isActiveAndEnabled()) || (image && image->isActiveAndEnabled() && image->raycastTarget))
      top = n.object;
  });
  if (!Within(top, button->gameObject())) return std::nullopt;
  return Target{button, centre};
}

void PointerDown(engine::InputState& in, engine::Vec2 at, bool mobile) {
  if (mobile) {
    // The first touch of the list is the one that counts.
    if (in.touchCount < engine::InputState::kMaxTouches) {
      // Moves the touches up one place, from the end so that none is overwritten: with two
      // touches, 1 goes to 2 and 0 to 1, which frees place 0. A full list is left alone and the
      // press is dropped.
      for (std::size_t i = in.touchCount; i > 0; --i) in.touches[i] = in.touches[i - 1];
      in.touches[0] = engine::Touch{kDriverFinger, engine::TouchPhase::Began, at};
      ++in.touchCount;
    }
    return;
  }
  in.mouseDown = true;
  in.mouseHeld = true;
  in.mousePosition = at;
}

void PointerUp(engine::InputState& in, engine::Vec2 at, bool mobile) {
  if (mobile) {
    // Uses the same finger number as PointerDown, so that the touch reads as one finger from start
    // to end.
    in.AddTouch(engine::Touch{kDriverFinger, engine::TouchPhase::Ended, at});
    return;
  }
  in.mouseUp = true;
  in.mouseHeld = false;
  in.mousePosition = at;
}

void PointerMove(engine::InputState& in, engine::Vec2 at, bool mobile) {
  if (mobile) {
    in.AddTouch(engine::Touch{kDriverFinger, engine::TouchPhase::Moved, at});
    return;
  }
  // Holds the button without setting mouseDown, so a drag does not begin a second press.
  in.mouseHeld = true;
  in.mousePosition = at;
}

std::optional<SlideTarget> FindSlide(engine::World& world, std::string_view name, float toShare) {
  const auto target = FindPressable(world, name);
  if (!target) return std::nullopt;
  const auto* slider = target->button->gameObject().GetComponent<engine::Slider>();
  if (!slider) return std::nullopt;
  const engine::GameObject& track = slider->track ? *slider->track : slider->gameObject();
  const auto rect = engine::UiLayout::ScreenRect(track, engine::Engine::Current().platform().DisplaySize());
  if (!rect || rect->Empty()) return std::nullopt;
  const float span = static_cast<float>(slider->maxValue - slider->minValue);
  // Where the slider stands, as a share of its range; an empty range gives 0 instead of a division
  // by zero.
  const float fromShare = span != 0.0f ? static_cast<float>(slider->value() - slider->minValue) / span : 0.0f;
  // A share runs along the track's width at mid-height. On a track starting at x = 100 and 200
  // wide, a value of 4 in a range of 0 to 10 gives 100 + 200 * 0.4 = 180. toShare is not clamped,
  // so callers keep it between 0 and 1 to stay on the track.
  auto at = [&](float share) { return engine::Vec2(rect->min.x + rect->size.x * share, rect->center().y); };
  return SlideTarget{at(fromShare), at(toShare)};
}

const char* StartButtonFor(Difficulties difficulty) { return DifficultyOrNormal(difficulty).startButton; }

}  // namespace game::menu_driver
