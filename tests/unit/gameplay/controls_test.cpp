// The game's controls on the real game scene: every press of a frame counts, Escape answers
// once as back and pause, and a table of bindings set by the game replaces the shipped one.
#include "core/controls.hpp"

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

using engine::InputDevice;
using engine::InputState;
using engine::RawPress;
using engine::Summary;
using gameplay_test::GameFixture;

namespace {

int Shown(const game::Player& p) {
  for (std::size_t i = 0; i < p.shapes.size(); ++i)
    if (p.shapes[i]->activeSelf()) return static_cast<int>(i);
  return -1;
}

// A key as the desktop platform gives it: recorded, and summed up where it has a meaning.
void Key(InputState& in, int code) {
  Summary summary = Summary::None;
  if (code == engine::keys::Space || code == engine::keys::Return) {
    in.button0Down = true;
    summary = Summary::Button0;
  } else if (code == engine::keys::Escape) {
    in.backDown = true;
    summary = Summary::Back;
  }
  in.AddPress(RawPress{InputDevice::Key, code, true, false, engine::Vec2(0.0f), summary});
}
void Click(InputState& in, engine::Vec2 at) {
  in.mouseDown = in.mouseUp = true;
  in.mousePosition = at;
  in.AddPress(RawPress{InputDevice::MouseButton, engine::mouse::Left, true, false, at, Summary::MouseDown});
  in.AddPress(RawPress{InputDevice::MouseButton, engine::mouse::Left, false, false, at, Summary::MouseUp});
}

TEST(Controls, EveryPressInsideOneFrameStepsTheShape) {
  struct Case {
    const char* name;
    std::function<void(InputState&)> frame;
    int shown;  // after the start drop showed shape 0
  } cases[] = {
      {"one click", [](InputState& in) { Click(in, engine::Vec2(10.0f)); }, 1},
      {"two clicks",
       [](InputState& in) {
         Click(in, engine::Vec2(10.0f));
         Click(in, engine::Vec2(10.0f));
       },
       2},
      {"two spaces",
       [](InputState& in) {
         Key(in, engine::keys::Space);
         Key(in, engine::keys::Space);
       },
       2},
      {"a click and enter",
       [](InputState& in) {
         Click(in, engine::Vec2(10.0f));
         Key(in, engine::keys::Return);
       },
       2},
      {"three spaces wrap round",
       [](InputState& in) {
         for (int i = 0; i < 3; ++i) Key(in, engine::keys::Space);
       },
       0},
      // A script's fields alone are one press each, as they always were.
      {"a scripted tap and press",
       [](InputState& in) {
         in.mouseDown = true;
         in.button0Down = true;
       },
       2},
      {"a key that is no control", [](InputState& in) { Key(in, 'q'); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.Launch();
    f.gm()->OnClickedStart();
    ASSERT_EQ(Shown(*f.player()), 0);
    f.h.platform().QueueInput(c.frame);
    f.h.Frame();
    EXPECT_EQ(Shown(*f.player()), c.shown);
    // The shape that counts is the one shown.
    EXPECT_EQ(f.player()->shape,
              f.player()->shapes[static_cast<std::size_t>(c.shown)]->GetComponent<game::ShapeElement>()->shape);
  }
}

TEST(Controls, EscapeIsBackAndPauseButAnswersOncePerPress) {
  GameFixture f;
  f.Launch();
  f.StartRunning();
  auto paused = [&] { return f.state().GamePauseState == game::PauseState::Paused; };
  f.h.platform().QueueInput([](InputState& in) { Key(in, engine::keys::Escape); });
  f.h.Frame();
  EXPECT_TRUE(paused()) << "one press pauses (and does not resume at once)";
  f.h.platform().QueueInput([](InputState& in) { Key(in, engine::keys::Escape); });
  f.h.Frame();
  EXPECT_FALSE(paused()) << "the next resumes";
  // Two presses inside one frame: paused, then resumed, in order.
  f.RecordTrace();
  f.h.platform().QueueInput([](InputState& in) {
    Key(in, engine::keys::Escape);
    Key(in, engine::keys::Escape);
  });
  f.h.Frame();
  EXPECT_FALSE(paused());
  std::vector<std::string> music;
  for (const auto& l : f.trace.Of("music")) music.push_back(l["op"]);
  EXPECT_EQ(music, (std::vector<std::string>{"pause", "resume"}));
}

TEST(Controls, TheGamesControlsAreInstalledOnceAndATableSetBeforeIsKept) {
  {
    GameFixture f;
    EXPECT_TRUE(f.h.engine().actions().usesEngineDefaults());
    f.Launch();
    const auto bound = f.h.engine().actions().bindings();
    const auto shipped = game::DefaultControls();
    ASSERT_EQ(bound.size(), shipped.size());
    for (std::size_t i = 0; i < bound.size(); ++i) {
      EXPECT_EQ(bound[i].code, shipped[i].code);
      EXPECT_EQ(bound[i].action, shipped[i].action);
    }
  }
  // A player's own table (say, a stored one): Q changes the shape, Space no longer does.
  GameFixture f;
  std::vector<engine::Binding> mine;
  for (const engine::Binding& b : game::DefaultControls())
    if (!(b.device == InputDevice::Key && b.code == engine::keys::Space)) mine.push_back(b);
  mine.push_back({InputDevice::Key, 'q', game::actions::Shape});
  f.h.engine().actions().SetBindings(mine);
  f.Launch();
  EXPECT_EQ(f.h.engine().actions().bindings().size(), mine.size()) << "the game scene kept the player's table";
  f.gm()->OnClickedStart();
  f.h.platform().QueueInput([](InputState& in) { Key(in, engine::keys::Space); });
  f.h.Frame();
  EXPECT_EQ(Shown(*f.player()), 0);
  f.h.platform().QueueInput([](InputState& in) { Key(in, 'q'); });
  f.h.Frame();
  EXPECT_EQ(Shown(*f.player()), 1);
}

TEST(Controls, ActionsHaveOneStoredNameEach) {
  for (const game::ControlAction& a : game::ControlActions()) {
    EXPECT_EQ(game::FindControlAction(a.name), &a);
    bool bound = false;
    for (const engine::Binding& b : game::DefaultControls()) bound = bound || b.action == a.action;
    EXPECT_TRUE(bound) << a.name << " has a key out of the box";
  }
  EXPECT_EQ(game::FindControlAction("shape"), nullptr);
}

}  // namespace
