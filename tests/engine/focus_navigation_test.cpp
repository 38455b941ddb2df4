// Moving the input focus between buttons with arrow keys or a d-pad, over a 3 x 3 grid of
// buttons on a canvas: the nearest shown button that way, never a hidden or fading one.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_harness.hpp"

namespace {

using engine::NavDirection;

// Buttons "B<row><column>", row 0 at the top, 300 units apart around the canvas centre.
class ButtonGrid : public testing::Test {
 protected:
  // Every button is a child of the one canvas, and the finished grid is run for a frame before a
  // test body starts.
  void SetUp() override {
    engine::World& world = h.world();
    events = &world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        auto& o = world.CreateObject("B" + std::to_string(row) + std::to_string(column), &canvas);
        auto& rect = o.AddComponent<engine::RectTransform>();
        // The y offset is negated because up is positive here: B00 lands at (-300, 300), B11 at
        // (0, 0) and B22 at (300, -300). With a size of 200, neighbours are 100 units apart.
        rect.anchoredPosition =
            engine::Vec2(300.0f * static_cast<float>(column - 1), -300.0f * static_cast<float>(row - 1));
        rect.size = engine::Vec2(200.0f);
        o.AddComponent<engine::Image>();
        o.AddComponent<engine::Button>();
        // The world owns the objects and the grid only points at them. The tests hide buttons with
        // SetActive and do not destroy them, so these pointers stay valid.
        grid[row][column] = &o;
      }
    h.Frame();
  }

  // Reads the row and column from the second and third characters, so "B12" gives grid[1][2]. A
  // name must be a letter followed by two digits from 0 to 2.
  engine::GameObject& At(const std::string& name) { return *grid[name[1] - '0'][name[2] - '0']; }
  void Focus(const std::string& name) { events->SetSelectedGameObject(&At(name)); }
  // Where one step from `from` towards `direction` lands.
  std::string Step(const std::string& from, NavDirection direction) {
    // Focus is set afresh for each step, so one result does not depend on where the step before it
    // landed.
    Focus(from);
    events->Navigate(direction);
    const engine::GameObject* now = events->currentSelectedGameObject();
    // No focus becomes an empty name, which fails a comparison with a readable message where a
    // null pointer would be dereferenced.
    return now ? now->name() : "";
  }

  testing_support::EngineHarness h{false};
  engine::EventSystem* events = nullptr;
  engine::GameObject* grid[3][3] = {};
};

struct Move {
  const char* from;
  NavDirection direction;
  const char* to;
};

TEST_F(ButtonGrid, EachDirectionGoesToTheNearestButtonThatWay) {
  const Move moves[] = {
      {"B11", NavDirection::Up, "B01"},
      {"B11", NavDirection::Down, "B21"},
      {"B11", NavDirection::Left, "B10"},
      {"B11", NavDirection::Right, "B12"},
      {"B00", NavDirection::Right, "B01"},
      {"B00", NavDirection::Down, "B10"},
      {"B22", NavDirection::Up, "B12"},
      {"B22", NavDirection::Left, "B21"},
      // At an edge there is nothing further: the focus stays.
      {"B00", NavDirection::Up, "B00"},
      {"B00", NavDirection::Left, "B00"},
      {"B22", NavDirection::Right, "B22"},
      {"B22", NavDirection::Down, "B22"},
  };
  for (const Move& m : moves)
    EXPECT_EQ(Step(m.from, m.direction), m.to) << m.from << " " << static_cast<int>(m.direction);
}

TEST_F(ButtonGrid, HiddenDisabledAndFadingButtonsAreSkipped) {
  At("B11").SetActive(false);
  // B12 is 600 units from B10, twice as far as the hidden B11, but in the same row. The nearer
  // buttons of the other rows must not win.
  EXPECT_EQ(Step("B10", NavDirection::Right), "B12") << "past the hidden centre, along the row";
  EXPECT_EQ(Step("B21", NavDirection::Up), "B01") << "past the hidden centre, up the column";
  At("B11").SetActive(true);
  // The button is active again here, so only the cleared flag can keep the focus off it.
  At("B11").GetComponent<engine::Button>()->interactable = false;
  EXPECT_EQ(Step("B10", NavDirection::Right), "B12");
  At("B11").GetComponent<engine::Button>()->interactable = true;
  At("B11").AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  EXPECT_EQ(Step("B10", NavDirection::Right), "B12") << "a fading button cannot take the focus";
  // Back at full alpha the centre is reached again, which shows that the skips above came from the
  // button's state and not from the layout.
  At("B11").GetComponent<engine::CanvasGroup>()->alpha = 1.0f;
  EXPECT_EQ(Step("B10", NavDirection::Right), "B11");
}

TEST_F(ButtonGrid, WithNothingFocusedTheFirstChoiceThenTheTopLeftButton) {
  events->firstSelectedGameObject = &At("B21");
  events->SetSelectedGameObject(nullptr);
  // With nothing focused, a press only picks a starting button and does not move on from it.
  events->Navigate(NavDirection::Down);
  ASSERT_NE(events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(events->currentSelectedGameObject()->name(), "B21");
  At("B21").SetActive(false);  // the first choice is hidden: the top-left one shown
  events->SetSelectedGameObject(nullptr);
  events->Navigate(NavDirection::Down);
  // B00 and not B10: the Down press chose the start and did not also step down.
  EXPECT_EQ(events->currentSelectedGameObject()->name(), "B00");
  At("B00").SetActive(false);
  events->SetSelectedGameObject(nullptr);
  events->Navigate(NavDirection::Right);
  EXPECT_EQ(events->currentSelectedGameObject()->name(), "B01");
}

TEST_F(ButtonGrid, ArrowKeysAndSelectMoveAndPressThroughTheFrame) {
  int pressed = 0;
  At("B12").GetComponent<engine::Button>()->onClick = [&] { ++pressed; };
  Focus("B11");
  // The direction goes in as platform input and takes effect in the next frame, where the other
  // tests call Navigate themselves.
  h.platform().QueueInput([](engine::InputState& in) { in.navigate = NavDirection::Right; });
  h.Frame();
  EXPECT_EQ(events->currentSelectedGameObject(), &At("B12"));
  // This frame's select goes to B12, focused by the frame before, so its onClick counts one press.
  h.platform().QueueInput([](engine::InputState& in) { in.button0Down = true; });
  h.Frame();
  EXPECT_EQ(pressed, 1);
}

// A menu's shape: a wide button, a row of two under it, a centred one further down.
TEST(MenuColumn, DownFromAWideButtonLandsOnTheRowJustUnderIt) {
  testing_support::EngineHarness h{false};
  engine::World& world = h.world();
  auto* events = &world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto button = [&](const char* name, engine::Vec2 at, engine::Vec2 size) -> engine::GameObject& {
    auto& o = world.CreateObject(name, &canvas);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.size = size;
    o.AddComponent<engine::Image>();
    o.AddComponent<engine::Button>();
    return o;
  };
  // Left and Right sit 160 units either side of Wide and 150 below it. Centre is straight below
  // Wide but 320 down, so a choice by sideways offset alone would wrongly jump to it.
  auto& wide = button("Wide", {0, 300}, {620, 120});
  auto& left = button("Left", {-160, 150}, {300, 100});
  auto& right = button("Right", {160, 150}, {300, 100});
  auto& centre = button("Centre", {0, -20}, {200, 100});
  h.Frame();
  struct Case {
    engine::GameObject* from;
    NavDirection direction;
    engine::GameObject* to;
  };
  // Down from Wide and Up from Centre are ties between Left and Right, and Left, created first, is
  // expected both times. Down from Centre finds nothing and stays.
  const Case cases[] = {
      {&wide, NavDirection::Down, &left},     {&left, NavDirection::Down, &centre},
      {&right, NavDirection::Down, &centre},  {&left, NavDirection::Right, &right},
      {&centre, NavDirection::Up, &left},     {&right, NavDirection::Up, &wide},
      {&centre, NavDirection::Down, &centre},
  };
  for (const Case& c : cases) {
    events->SetSelectedGameObject(c.from);
    events->Navigate(c.direction);
    EXPECT_EQ(events->currentSelectedGameObject(), c.to) << c.from->name() << " " << static_cast<int>(c.direction);
  }
}

}  // namespace
