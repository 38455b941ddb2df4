// The menu flying in and out, and the in-game score plate.
#include <memory>

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "gameplay/presentation/reduce_motion.hpp"
#include "ui/ui_controller.hpp"

namespace game {
namespace {

engine::Tweens& Tweens() { return engine::Engine::Current().tweens(); }

// The display's size in the canvas units an element is placed in, so "twice the screen height"
// puts an element off the screen whatever the display's resolution.
engine::Vec2 ScreenSize(const engine::GameObject& object) {
  const engine::Vec2 display = engine::Engine::Current().platform().DisplaySize();
  const engine::GameObject* root = engine::UiLayout::RootCanvasOf(object);
  const engine::Canvas* canvas = root ? root->GetComponent<engine::Canvas>() : nullptr;
  return canvas ? canvas->SizeFor(display) : display;
}

engine::CanvasGroup* FadeGroup(engine::RectTransform& rect) {
  return rect.gameObject().GetComponent<engine::CanvasGroup>();
}

// Counts the group's elements home and runs the callback when the last one is.
struct Completion {
  std::size_t left;
  std::function<void()> callback;
  void One() {
    if (left > 0 && --left == 0 && callback) callback();
  }
};

// Starts an element's move (and its fade, with the same delay), counting it home on completion.
// With Reduce motion nothing flies: an element coming in is in its place at once and fades in;
// one going out fades where it is and is put off the screen when its move would have ended.
// The timings and the completion stay the same.
void Animate(engine::RectTransform& rect, engine::Vec2 to, std::uint8_t axis, float delay, float fadeTo, float fadeTime,
             const std::shared_ptr<Completion>& done) {
  Tweens().Kill(&rect);
  if (ReduceMotion::Enabled()) {
    const bool comingIn = fadeTo > 0.0f;
    engine::Vec2 stay = rect.anchoredPosition;
    if (comingIn) {
      if (axis & engine::AxisX) stay.x = to.x;
      if (axis & engine::AxisY) stay.y = to.y;
      rect.anchoredPosition = stay;
    }
    Tweens()
        .AnchorPos(rect, stay, 0.5f, axis)
        .SetDelay(delay)
        .SetLink(rect.gameObject())
        .OnComplete([&rect, to, axis, done] {
          if (axis & engine::AxisX) rect.anchoredPosition.x = to.x;
          if (axis & engine::AxisY) rect.anchoredPosition.y = to.y;
          done->One();
        });
  } else {
    Tweens().AnchorPos(rect, to, 0.5f, axis).SetDelay(delay).SetLink(rect.gameObject()).OnComplete([done] {
      done->One();
    });
  }
  if (engine::CanvasGroup* group = FadeGroup(rect)) {
    Tweens().Kill(group);
    Tweens().Fade(*group, fadeTo, fadeTime).SetDelay(delay).SetLink(rect.gameObject());
  }
}

}  // namespace

void UIController::DesactivateUIFitter() {
  for (auto* c : layoutGroupToDesactivateAtStart)
    if (c) c->SetEnabled(false);
  for (auto* c : contentSizeFitterToDesactivateAtStart)
    if (c) c->SetEnabled(false);
  for (auto* c : layoutElementToDesactivate)
    if (c) c->SetEnabled(false);
}

namespace {
// The two-flag finish of a menu animation: whichever group finishes second raises `end`.
template <class Start>
void BothGroups(UIController& ui, UIEvent& end, Start startFromTop, Start startHorizontal) {
  struct Flags {
    bool fromTop = false;
    bool horizontal = false;
  };
  auto flags = std::make_shared<Flags>();
  (ui.*startFromTop)([&end, flags] {
    flags->fromTop = true;
    if (!flags->horizontal) return;
    *flags = {};
    end.Raise();
  });
  (ui.*startHorizontal)([&end, flags] {
    flags->horizontal = true;
    if (!flags->fromTop) return;
    *flags = {};
    end.Raise();
  });
}
}  // namespace

void UIController::DOAnimIN() {
  DesactivateUIFitter();
  OnUIAnimInStart.Raise();
  BothGroups(*this, OnUIAnimInEnd, &UIController::AnimateINFromTop, &UIController::AnimateINHorizontaly);
}

void UIController::DOAnimOUT() {
  DOAnimInScoreInGame();
  OnUIAnimOutStart.Raise();
  BothGroups(*this, OnUIAnimOutEnd, &UIController::AnimateOUTFromTop, &UIController::AnimateOUTHorizontaly);
}

namespace {

// How one of the four element animations moves element i of its group.
struct ElementMove {
  std::uint8_t axis;
  engine::Vec2 to;
  float delay;
  float fadeFrom, fadeTo, fadeTime;
};

// Runs a group's element animation: each present element gets its move (and its fade, with the
// same delay), the callback runs once the last element is home. An empty group returns at once
// without the callback. `place` readies element i before its tween and says how it moves.
template <class Place>
void AnimateGroup(const std::vector<engine::RectTransform*>& group, std::function<void()> callback, bool takesPresses,
                  Place place) {
  if (group.empty()) return;
  auto done = std::make_shared<Completion>(Completion{group.size(), std::move(callback)});
  for (std::size_t i = 0; i < group.size(); ++i) {
    engine::RectTransform* rect = group[i];
    if (!rect) {
      done->One();  // an empty slot counts as home at once
      continue;
    }
    const ElementMove m = place(*rect, i, ScreenSize(rect->gameObject()));
    if (engine::CanvasGroup* fade = FadeGroup(*rect)) {
      fade->alpha = m.fadeFrom;
      fade->interactable = takesPresses;  // a leaving menu takes no more presses
    }
    Animate(*rect, m.to, m.axis, m.delay, m.fadeTo, m.fadeTime, done);
  }
}

float Side(std::size_t i) { return i % 2 == 0 ? -1.0f : 1.0f; }  // even from the left, odd from the right

}  // namespace

void UIController::AnimateINFromTop(std::function<void()> callback) {
  if (toAnimateFromTop.empty()) return;
  DesactivateUIFitter();
  AnimateGroup(
      toAnimateFromTop, std::move(callback), true, [](engine::RectTransform& rect, std::size_t i, engine::Vec2 screen) {
        rect.anchoredPosition.y = static_cast<float>(2 * static_cast<int>(screen.y));
        return ElementMove{engine::AxisY, engine::Vec2(0.0f), 0.5f + 0.1f * static_cast<float>(i), 0.0f, 1.0f, 0.2f};
      });
}

void UIController::AnimateINHorizontaly(std::function<void()> callback) {
  AnimateGroup(toAnimateHorizontaly, std::move(callback), true,
               [](engine::RectTransform& rect, std::size_t i, engine::Vec2 screen) {
                 rect.anchoredPosition.x = 2.0f * Side(i) * screen.x;
                 return ElementMove{engine::AxisX, engine::Vec2(0.0f), 0.5f + 0.1f * static_cast<float>(i), 0.0f, 1.0f,
                                    0.5f};
               });
}

void UIController::AnimateOUTFromTop(std::function<void()> callback) {
  AnimateGroup(
      toAnimateFromTop, std::move(callback), false, [](engine::RectTransform&, std::size_t i, engine::Vec2 screen) {
        return ElementMove{
            engine::AxisY, engine::Vec2(0.0f, 2.0f * screen.y), 0.1f + 0.03f * static_cast<float>(i), 1.0f, 0.0f, 0.5f};
      });
}

void UIController::AnimateOUTHorizontaly(std::function<void()> callback) {
  AnimateGroup(toAnimateHorizontaly, std::move(callback), false,
               [](engine::RectTransform&, std::size_t i, engine::Vec2 screen) {
                 return ElementMove{engine::AxisX,
                                    engine::Vec2(4.0f * screen.x * Side(i), 0.0f),
                                    0.1f + 0.03f * static_cast<float>(i),
                                    1.0f,
                                    0.0f,
                                    0.5f};
               });
}

// --- the in-game score --------------------------------------------------------

namespace {
engine::RectTransform* RectOf(engine::Component* c) {
  return c ? c->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void UIController::SetInGameScoreOut() {
  for (engine::Component* c :
       {static_cast<engine::Component*>(scoreIngame), static_cast<engine::Component*>(scoreIngamebg)}) {
    engine::RectTransform* rect = RectOf(c);
    if (!rect) continue;
    Tweens().Kill(rect);
    Tweens().Kill(&rect->gameObject());
    rect->anchoredPosition.y = 2.0f * ScreenSize(rect->gameObject()).y;
  }
}

void UIController::DOAnimInScoreInGame() {
  SetInGameScoreOut();
  for (engine::Component* c :
       {static_cast<engine::Component*>(scoreIngame), static_cast<engine::Component*>(scoreIngamebg)})
    if (engine::RectTransform* rect = RectOf(c))
      Tweens().AnchorPos(*rect, engine::Vec2(0.0f), 0.5f, engine::AxisY).SetDelay(0.5f).SetLink(rect->gameObject());
}

void UIController::DOAnimOutScoreInGame() {
  for (engine::Component* c :
       {static_cast<engine::Component*>(scoreIngame), static_cast<engine::Component*>(scoreIngamebg)}) {
    engine::RectTransform* rect = RectOf(c);
    if (!rect) continue;
    Tweens().Kill(rect);
    Tweens()
        .AnchorPos(*rect, engine::Vec2(0.0f, 2.0f * ScreenSize(rect->gameObject()).y), 0.5f, engine::AxisY)
        .SetDelay(0.5f)
        .SetLink(rect->gameObject());
  }
}

void UIController::SetScore(int score) {
  if (!self) return;
  if (self->scoreIngame) self->scoreIngame->text = std::to_string(score);
  for (engine::Component* c :
       {static_cast<engine::Component*>(self->scoreIngame), static_cast<engine::Component*>(self->scoreIngamebg)}) {
    if (!c) continue;
    engine::GameObject& o = c->gameObject();
    Tweens().Kill(&o);
    if (engine::RectTransform* rect = RectOf(c)) Tweens().Kill(rect);
  }
  if (self->scoreIngame) self->scoreIngame->gameObject().SetLocalScale(engine::Vec3(1.0f));
  // Reduce motion: the plate does not pulse.
  if (score == 0 || ReduceMotion::Enabled()) return;
  for (engine::Component* c :
       {static_cast<engine::Component*>(self->scoreIngame), static_cast<engine::Component*>(self->scoreIngamebg)})
    if (c)
      Tweens()
          .Scale(c->gameObject(), engine::Vec3(1.5f, 1.5f, 0.0f), 0.3f)
          .SetEase(engine::Ease::InBack)
          .SetLoops(2, engine::LoopType::Yoyo)
          .SetLink(c->gameObject());
}

}  // namespace game
