// A button's focus ring: shown while the keys or a remote put the focus on it, not while the
// focus came with a mouse press.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/focus_outline.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_harness.hpp"

namespace {

TEST(FocusOutline, ShowsForKeysAndRemotesButNotForAPointerPress) {
  testing_support::EngineHarness h{false};
  engine::World& world = h.world();
  auto& events = world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& button = world.CreateObject("Play", &canvas);
  button.AddComponent<engine::RectTransform>().size = engine::Vec2(400.0f);
  button.AddComponent<engine::Image>();
  button.AddComponent<engine::Button>();
  auto& ring = world.CreateObject("PlayFocus", &canvas);
  ring.SetActive(false);
  button.AddComponent<engine::FocusOutline>().outline = &ring;
  h.Frame();

  events.Navigate(engine::NavDirection::Down);  // nothing focused: the first arrow focuses it
  h.Frame();
  ASSERT_EQ(events.currentSelectedGameObject(), &button);
  EXPECT_TRUE(ring.activeSelf()) << "the keys show where the focus is";

  events.SetSelectedGameObject(nullptr);
  const engine::Vec2 centre = h.platform().DisplaySize() * 0.5f;
  h.platform().QueueInput([centre](engine::InputState& in) {
    in.mouseDown = in.mouseHeld = true;
    in.mousePosition = centre;
  });
  h.Frame();
  EXPECT_EQ(events.currentSelectedGameObject(), &button) << "a press focuses the button";
  EXPECT_TRUE(events.focusFromPointer());
  EXPECT_FALSE(ring.activeSelf()) << "but the pointer shows no ring";

  events.Navigate(engine::NavDirection::Up);  // the only button: the focus stays, from the keys now
  events.SetSelectedGameObject(nullptr);
  events.SetSelectedGameObject(&button);
  h.Frame();
  EXPECT_TRUE(ring.activeSelf());
}

}  // namespace

namespace {

// A click is a press and a release; neither lands on a button whose group is fading.
TEST(PointerPress, AFadingButtonTakesNoClickUntilItIsFullyShown) {
  testing_support::EngineHarness h{false};
  engine::World& world = h.world();
  world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& group = canvas.AddComponent<engine::CanvasGroup>();
  auto& o = world.CreateObject("Play", &canvas);
  o.AddComponent<engine::RectTransform>().size = engine::Vec2(400.0f);
  o.AddComponent<engine::Image>();
  int clicks = 0;
  o.AddComponent<engine::Button>().onClick = [&clicks] { ++clicks; };
  h.Frame();
  const engine::Vec2 centre = h.platform().DisplaySize() * 0.5f;
  auto click = [&] {
    h.platform().QueueInput([centre](engine::InputState& in) {
      in.mouseDown = in.mouseHeld = true;
      in.mousePosition = centre;
    });
    h.platform().QueueInput([centre](engine::InputState& in) {
      in.mouseUp = true;
      in.mouseHeld = false;
      in.mousePosition = centre;
    });
    h.Frame();
    h.Frame();
  };
  group.alpha = 0.5f;
  click();
  EXPECT_EQ(clicks, 0) << "half faded in";
  group.alpha = 1.0f;
  click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
