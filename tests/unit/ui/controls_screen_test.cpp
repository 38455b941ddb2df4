// The controls screen on the real game scene, driven as a player would: a row pressed with the
// pointer, the next key, mouse button or pad button bound to it (a pad through SDL's own
// virtual joystick), conflicts moved or refused with a line that says why, Escape never bound
// and always leaving, reset, and each change in the store at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/controls.hpp"
#include "core/settings_keys.hpp"
#include "engine/platform/sdl/sdl_input.hpp"
#include "engine/ui/text.hpp"
#include "support/menu_fixture.hpp"
#include "ui/controls_screen.hpp"

using engine::InputDevice;
using engine::InputState;
using engine::RawPress;
using menu_test::MenuFixture;
namespace a = game::actions;

namespace {

std::string TextOf(const MenuFixture& f, const std::string& object) {
  const engine::GameObject* o = f.Object(object);
  const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<no text on " + object + ">";
}

bool Shown(const MenuFixture& f, const std::string& object) {
  const engine::GameObject* o = f.Object(object);
  return o && o->activeInHierarchy();
}

void KeyPress(MenuFixture& f, int code, engine::Summary summary = engine::Summary::None) {
  f.h.platform().QueueInput([code, summary](InputState& in) {
    if (summary == engine::Summary::Back) in.backDown = true;
    in.AddPress(RawPress{InputDevice::Key, code, true, false, engine::Vec2(0.0f), summary});
  });
  f.h.Frame();
}

bool Bound(MenuFixture& f, engine::ActionId action, InputDevice device, int code) {
  for (const engine::Binding& b : f.h.engine().actions().bindings())
    if (b.action == action && b.device == device && b.code == code) return true;
  return false;
}

// The controls screen open, from the settings.
void OpenControls(MenuFixture& f) {
  ASSERT_TRUE(f.PressButton("Settings"));
  ASSERT_TRUE(f.PressButton("Controls"));
  ASSERT_TRUE(Shown(f, "ControlsScreen"));
  ASSERT_FALSE(f.ui()->Screen(game::ScreenType::Settings)->activeSelf()) << "in the settings' place";
}

TEST(ControlsScreen, KeyboardAndMouseBindStoreAndRefuseByTheRules) {
  MenuFixture f;
  f.Launch();
  f.RecordTrace();
  OpenControls(f);
  EXPECT_EQ(TextOf(f, "ControlsRowPauseBindings"), std::string("Esc \u00b7 Back (remote) \u00b7 ") + engine::badge::B);

  // Shape: Q, a new key.
  ASSERT_TRUE(f.PressButton("ControlsRowShape"));
  EXPECT_EQ(TextOf(f, "ControlsStatus"), "CHANGE SHAPE: Press a key or button");
  KeyPress(f, 'q');
  EXPECT_EQ(TextOf(f, "ControlsStatus"), "Q added");
  EXPECT_TRUE(Bound(f, a::Shape, InputDevice::Key, 'q'));
  EXPECT_NE(TextOf(f, "ControlsRowShapeBindings").find("Q"), std::string::npos);
  EXPECT_NE(f.h.engine().store().GetString(game::keys::kControlsShape).find("key:113"), std::string::npos)
      << "in the store at once";

  // Pause: the right mouse button.
  ASSERT_TRUE(f.PressButton("ControlsRowPause"));
  f.h.platform().QueueInput([](InputState& in) {
    in.AddPress(RawPress{InputDevice::MouseButton, engine::mouse::Right, true, false, engine::Vec2(5.0f)});
  });
  f.h.Frame();
  EXPECT_EQ(TextOf(f, "ControlsStatus"), "Right click added");
  EXPECT_TRUE(Bound(f, a::Pause, InputDevice::MouseButton, engine::mouse::Right));

  struct Case {
    const char* row;
    int key;
    const char* status;
  } cases[] = {
      // Space selects: as Back it moves there (the menus' Space does one thing).
      {"ControlsRowBack", engine::keys::Space, "Space moved here from SELECT"},
      // The only key of Up stays.
      {"ControlsRowDown", engine::keys::Up, "UP needs one key and one pad button"},
      // Escape: waiting ends and nothing changes.
      {"ControlsRowShape", engine::keys::Escape, "Nothing changed"},
      // Q again: off.
      {"ControlsRowShape", 'q', "Q removed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(f.PressButton(c.row));
    KeyPress(f, c.key, c.key == engine::keys::Escape ? engine::Summary::Back : engine::Summary::None);
    EXPECT_EQ(TextOf(f, "ControlsStatus"), c.status);
    EXPECT_TRUE(Shown(f, "ControlsScreen")) << "a press while waiting never leaves the screen";
  }
  EXPECT_TRUE(Bound(f, a::Back, InputDevice::Key, engine::keys::Space));
  EXPECT_FALSE(Bound(f, a::Select, InputDevice::Key, engine::keys::Space));
  EXPECT_TRUE(Bound(f, a::NavigateUp, InputDevice::Key, engine::keys::Up));
  EXPECT_FALSE(Bound(f, a::Shape, InputDevice::Key, 'q'));
  EXPECT_FALSE(Bound(f, a::Shape, InputDevice::Key, engine::keys::Escape));
  std::vector<std::string> ops;
  for (const auto& l : f.trace.Of("controls")) ops.push_back(l["op"]);
  EXPECT_EQ(ops, (std::vector<std::string>{"added", "added", "moved", "keepsOne", "cancelled", "removed"}));

  // Reset: the shipped controls, and nothing of the player's left in the store.
  ASSERT_TRUE(f.PressButton("ControlsReset"));
  EXPECT_TRUE(game::SameControls(f.h.engine().actions().bindings(), game::DefaultControls()));
  for (const game::ControlAction& ca : game::ControlActions())
    EXPECT_FALSE(f.h.engine().store().HasKey(ca.storeKey)) << ca.name;

  // Escape when not waiting leaves, back to the settings.
  KeyPress(f, engine::keys::Escape, engine::Summary::Back);
  EXPECT_FALSE(Shown(f, "ControlsScreen"));
  EXPECT_TRUE(f.ui()->Screen(game::ScreenType::Settings)->activeSelf());
}

// A real pad as SDL reports it: a virtual one with a maker's ids, its events through the
// platform's input code into the game's frame.
struct VirtualPad {
  bool Plug(Uint16 vendor, Uint16 product) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started = true;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = "Test pad";
    index = SDL_JoystickAttachVirtualEx(&desc);
    controller = index >= 0 ? SDL_GameControllerOpen(index) : nullptr;
    return controller != nullptr;
  }
  ~VirtualPad() {
    if (controller) SDL_GameControllerClose(controller);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // The button pressed and let go, and the events SDL makes of it handed to the game's frame.
  void Press(MenuFixture& f, SDL_GameControllerButton button) {
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    SDL_GameControllerUpdate();
    std::vector<SDL_Event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    SDL_GameControllerUpdate();
    while (SDL_PollEvent(&e)) {
    }
    f.h.platform().QueueInput([this, events](InputState& in) {
      for (const SDL_Event& ev : events) input.Handle(ev, in);
    });
    f.h.Frame();
  }
  // A trigger or stick axis moved to `value` and held there: SDL's events of it into one frame.
  void Axis(MenuFixture& f, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(SDL_GameControllerGetJoystick(controller), axis, value);
    SDL_GameControllerUpdate();
    std::vector<SDL_Event> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);
    f.h.platform().QueueInput([this, events](InputState& in) {
      for (const SDL_Event& ev : events) input.Handle(ev, in);
    });
    f.h.Frame();
  }
  // A trigger pulled that far (0 let go … 32767 all the way): a virtual pad's trigger is a whole
  // joystick axis, which SDL's mapping halves into the trigger's range.
  void Trigger(MenuFixture& f, SDL_GameControllerAxis axis, int pulled) {
    Axis(f, axis, static_cast<Sint16>(pulled * 2 - 32767));
  }
  engine::SdlInput input;
  SDL_GameController* controller = nullptr;
  int index = -1;
  bool started = false;
};

TEST(ControlsScreen, APadBindsAndItsKindNamesTheGlyphs) {
  MenuFixture f;
  f.Launch();
  VirtualPad pad;
  if (!pad.Plug(0x054c, 0x09cc)) GTEST_SKIP() << "no virtual game controller: " << SDL_GetError();
  OpenControls(f);
  ASSERT_TRUE(f.PressButton("ControlsRowPause"));
  pad.Press(f, SDL_CONTROLLER_BUTTON_X);
  EXPECT_TRUE(Bound(f, a::Pause, InputDevice::PadButton, engine::pad::X));
  // A PlayStation pad: the square, and the circle for back.
  EXPECT_EQ(TextOf(f, "ControlsStatus"), std::string(engine::badge::Square) + " added");
  EXPECT_NE(TextOf(f, "ControlsRowPauseBindings")
                .find(std::string(engine::badge::Circle) + " \u00b7 " + engine::badge::Square),
            std::string::npos)
      << TextOf(f, "ControlsRowPauseBindings");
  // The pad's A is the shape's only pad button: not taken for pause.
  ASSERT_TRUE(f.PressButton("ControlsRowPause"));
  pad.Press(f, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(TextOf(f, "ControlsStatus"), "CHANGE SHAPE needs one key and one pad button");
  // Leaving with the pad's back (B) and the hint in a run names the pad's buttons.
  pad.Press(f, SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown(f, "ControlsScreen"));
}

// A trigger and a stick's direction bind as buttons: one pull is one press however long it is
// held or however it wavers short of letting go, and the next press needs it let back first.
TEST(ControlsScreen, ATriggerPullIsOnePressAndAStickDirectionBindsToo) {
  MenuFixture f;
  f.Launch();
  VirtualPad pad;
  if (!pad.Plug(0x045e, 0x02ea)) GTEST_SKIP() << "no virtual game controller: " << SDL_GetError();
  OpenControls(f);
  ASSERT_TRUE(f.PressButton("ControlsRowShape"));
  pad.Trigger(f, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  EXPECT_TRUE(Bound(f, a::Shape, InputDevice::PadButton, engine::pad::RightTrigger));
  EXPECT_EQ(TextOf(f, "ControlsStatus"), "RT added");
  pad.Trigger(f, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  ASSERT_TRUE(f.PressButton("ControlsRowPause"));
  pad.Axis(f, SDL_CONTROLLER_AXIS_LEFTY, 32767);  // the left stick pushed down
  EXPECT_TRUE(Bound(f, a::Pause, InputDevice::PadButton, engine::pad::LeftStickDown));
  EXPECT_NE(TextOf(f, "ControlsRowPauseBindings").find("Left stick \u2193"), std::string::npos)
      << TextOf(f, "ControlsRowPauseBindings");
  pad.Axis(f, SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_EQ(f.h.engine().store().GetString(game::keys::kControlsShape),
            "key:32 key:13 key:1073741912 key:1073741943 pad:0 pad:33");
  pad.Trigger(f, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);

  ASSERT_TRUE(f.PressButton("ControlsClose"));
  ASSERT_TRUE(f.PressButton("SettingsClose"));
  f.StartRunning();
  // Each frame the figure's shape changes is one shape press; a pull is one, held or not.
  int changes = 0;
  auto shape = f.player()->shape;
  auto move = [&](int value) {
    pad.Trigger(f, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, value);
    if (f.player()->shape != shape) ++changes;
    shape = f.player()->shape;
  };
  struct Step {
    int value;
    int changesAfter;
  };
  const Step steps[] = {
      {32767, 1},  // pulled: one change
      {32767, 1},  // held
      {30000, 1},  // held a little less
      {15000, 1},  // let back, not far enough for another pull
      {32000, 1},  // so pulled again, still the same press
      {2000, 1},   // let go
      {25000, 2},  // a second pull
      {0, 2},
  };
  for (const Step& step : steps) {
    move(step.value);
    for (int i = 0; i < 5; ++i) move(step.value);  // and held there a few frames
    EXPECT_EQ(changes, step.changesAfter) << "after the trigger at " << step.value;
  }
  // The hint by the pause button names the pad's own: B, then the stick.
  EXPECT_EQ(TextOf(f, "PauseKeyHint"), std::string(engine::badge::B) + " / Left stick \u2193: pause");
  pad.Axis(f, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  f.h.Frames(3);
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::Paused) << "the stick pushed down pauses";
}

}  // namespace
