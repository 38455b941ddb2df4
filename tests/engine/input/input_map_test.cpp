// The frame's raw input becoming actions: presses in order, summary fields set by a script,
// the pointer and the tap, and bindings set in place of the engine's own.
#include "engine/input/input_map.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace ua = ui_actions;

// Turns an action into a short word so that a failed comparison reads as a list of names. A game's
// own action falls to the default and shows its number: kFirstGameAction appears below as "#32".
std::string Name(ActionId a) {
  switch (a) {
    case ua::PointerDown: return "PointerDown";
    case ua::PointerUp: return "PointerUp";
    case ua::Tap: return "Tap";
    case ua::TapUp: return "TapUp";
    case ua::Select: return "Select";
    case ua::Back: return "Back";
    case ua::NavigateUp: return "Up";
    case ua::NavigateDown: return "Down";
    case ua::NavigateLeft: return "Left";
    case ua::NavigateRight: return "Right";
    case ua::FocusLost: return "FocusLost";
    default: return "#" + std::to_string(a);
  }
}

// Keeps the map's order and any duplicates, since the tests check both.
std::vector<std::string> Names(const InputMap& map) {
  std::vector<std::string> out;
  for (const ActionEvent& a : map.actions()) out.push_back(Name(a.action));
  return out;
}

// Builds a key going down. The summary names the InputState field the platform raised for the same
// press, which lets the map count the two as one; repeat marks a key that is being held.
RawPress KeyPress(int code, Summary summary = Summary::None, bool repeat = false) {
  return RawPress{InputDevice::Key, code, true, repeat, Vec2(0.0f), summary};
}
// Builds a left button press or release at a point, tagged with the matching mouse summary so that
// it is not counted again from mouseDown or mouseUp.
RawPress Click(bool down, Vec2 at) {
  return RawPress{InputDevice::MouseButton, mouse::Left, down, false, at, down ? Summary::MouseDown : Summary::MouseUp};
}

TEST(InputMap, RawInputBecomesActionsInOrder) {
  struct Case {
    const char* name;
    // Handed to Map as its second argument; it decides whether taps come from touches or from the
    // mouse.
    bool mobile;
    std::function<void(InputState&)> input;
    std::vector<std::string> actions;
  };
  const std::vector<Case> cases = {
      {"nothing", false, [](InputState&) {}, {}},
      // The platform sums a press up and records it: it counts once.
      {"space as the platform gives it",
       false,
       [](InputState& in) {
         in.button0Down = true;
         in.AddPress(KeyPress(keys::Space, Summary::Button0));
       },
       {"Select"}},
      {"two spaces in one frame",
       false,
       [](InputState& in) {
         // One flag covers both keys, so the count of two can only come from the recorded presses.
         in.button0Down = true;
         in.AddPress(KeyPress(keys::Space, Summary::Button0));
         in.AddPress(KeyPress(keys::Return, Summary::Button0));
       },
       {"Select", "Select"}},
      {"held space repeats nothing",
       false,
       [](InputState& in) { in.AddPress(KeyPress(keys::Space, Summary::None, true)); },
       {}},
      {"held arrow moves on each repeat",
       false,
       [](InputState& in) {
         // Unlike select, the engine's own arrow bindings accept repeats, so two repeats in a
         // frame give two moves.
         in.navigate = NavDirection::Down;
         in.AddPress(KeyPress(keys::Down, Summary::Navigate, true));
         in.AddPress(KeyPress(keys::Down, Summary::Navigate, true));
       },
       {"Down", "Down"}},
      {"escape then enter, as pressed",
       false,
       [](InputState& in) {
         // With recorded presses the order is that of the presses. The flags alone would give
         // Select before Back, as the script case below shows.
         in.backDown = in.button0Down = true;
         in.AddPress(KeyPress(keys::Escape, Summary::Back));
         in.AddPress(KeyPress(keys::Return, Summary::Button0));
       },
       {"Back", "Select"}},
      {"an unbound key", false, [](InputState& in) { in.AddPress(KeyPress('a')); }, {}},
      // Summary fields alone (a script): one press each, pointer, focus, select, back.
      {"script: every field",
       false,
       [](InputState& in) {
         // No press is recorded, so the flags themselves make the actions, in a fixed order:
         // pointer down, pointer up, direction, select, back.
         in.backDown = in.button0Down = in.mouseDown = in.mouseUp = true;
         in.navigate = NavDirection::Left;
       },
       {"PointerDown", "Tap", "PointerUp", "TapUp", "Left", "Select", "Back"}},
      {"script: a click on a phone is a pointer, not a tap",
       true,
       [](InputState& in) { in.mouseDown = true; },
       {"PointerDown"}},
      {"two clicks in one frame",
       false,
       [](InputState& in) {
         in.mouseDown = in.mouseUp = true;
         // Four presses with two actions each, pointer and tap, make eight. The two flags alone
         // would give only the first four.
         for (int i = 0; i < 2; ++i) {
           in.AddPress(Click(true, Vec2(5.0f)));
           in.AddPress(Click(false, Vec2(5.0f)));
         }
       },
       {"PointerDown", "Tap", "PointerUp", "TapUp", "PointerDown", "Tap", "PointerUp", "TapUp"}},
      {"the other mouse buttons are not the pointer",
       false,
       [](InputState& in) {
         in.AddPress(RawPress{InputDevice::MouseButton, mouse::Right, true});
       },
       {}},
      {"a phone's first touch taps",
       true,
       [](InputState& in) {
         // The touch gives a Tap without a PointerDown; on a phone the pointer action comes from
         // the mouse fields, as in the script case above.
         in.AddTouch(Touch{3, TouchPhase::Began, Vec2(1.0f)});
       },
       {"Tap"}},
      {"a phone's first touch ends",
       true,
       [](InputState& in) {
         in.AddTouch(Touch{3, TouchPhase::Ended, Vec2(1.0f)});
       },
       {"TapUp"}},
      {"a second finger alone taps nothing",
       true,
       [](InputState& in) {
         // The finger already resting comes first in the frame and is only stationary, so the
         // second finger's start is not taken for a tap.
         in.AddTouch(Touch{3, TouchPhase::Stationary, Vec2(1.0f)});
         in.AddTouch(Touch{4, TouchPhase::Began, Vec2(2.0f)});
       },
       {}},
      {"touches off a phone are no taps",
       false,
       [](InputState& in) {
         in.AddTouch(Touch{3, TouchPhase::Began, Vec2(1.0f)});
       },
       {}},
      {"the pad",
       false,
       [](InputState& in) {
         // The d-pad and B have engine bindings. X has none and carries no summary, so it adds
         // nothing.
         in.AddPress(RawPress{InputDevice::PadButton, pad::DpadRight, true, false, Vec2(0.0f), Summary::Navigate});
         in.AddPress(RawPress{InputDevice::PadButton, pad::B, true, false, Vec2(0.0f), Summary::Back});
         in.AddPress(RawPress{InputDevice::PadButton, pad::X, true});
       },
       {"Right", "Back"}},
      {"the window lost", false, [](InputState& in) { in.focusLost = true; }, {"FocusLost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState in;
    in.BeginFrame();
    c.input(in);
    // A new map for each case starts with the engine's own bindings and with no actions left over.
    InputMap map;
    map.Map(in, c.mobile);
    EXPECT_EQ(Names(map), c.actions);
  }
}

TEST(InputMap, PointerActionsCarryWhereThePressWas) {
  InputState in;
  in.mouseDown = in.mouseUp = true;
  // Deliberately different from both press positions, so the checks show that a recorded press
  // keeps its own place.
  in.mousePosition = Vec2(9.0f, 9.0f);
  in.AddPress(Click(true, Vec2(1.0f, 2.0f)));
  in.AddPress(Click(false, Vec2(3.0f, 4.0f)));
  InputMap map;
  map.Map(in, false);
  // In order these are PointerDown, Tap, PointerUp and TapUp. Index 0 therefore belongs to the
  // press at (1, 2) and index 3 to the release at (3, 4).
  ASSERT_EQ(map.actions().size(), 4u);
  EXPECT_EQ(map.actions()[0].position, Vec2(1.0f, 2.0f));
  EXPECT_EQ(map.actions()[3].position, Vec2(3.0f, 4.0f));
  // A scripted click is where the mouse is.
  InputState scripted;
  scripted.mouseDown = true;
  scripted.mousePosition = Vec2(7.0f, 8.0f);
  // The same map is used again: Map replaces the actions of the previous frame, so index 0 is now
  // the scripted click.
  map.Map(scripted, false);
  EXPECT_EQ(map.actions()[0].position, Vec2(7.0f, 8.0f));
}

TEST(InputMap, BindingsSetInPlaceOfTheEnginesOwn) {
  constexpr ActionId kJump = kFirstGameAction;
  // The list replaces the engine's bindings as a whole, so a key left out of it, such as Space,
  // does nothing. Several entries may share one input, and each of them makes its own action.
  const Binding bindings[] = {
      {InputDevice::Key, 'x', ua::Select},     {InputDevice::MouseButton, mouse::Right, ua::Select},
      {InputDevice::Key, 'x', kJump},  // one press, two actions
      {InputDevice::PadButton, pad::A, kJump}, {InputDevice::Key, keys::Down, ua::NavigateDown},  // no repeats
  };
  InputMap map;
  EXPECT_TRUE(map.usesEngineDefaults());
  map.SetBindings(bindings);
  EXPECT_FALSE(map.usesEngineDefaults());
  EXPECT_EQ(map.bindings().size(), std::size(bindings));

  InputState in;
  in.button0Down = true;                                 // the platform still sums Space up as select ...
  // Its summary ties the press to button0Down. Were the flag taken for a script's, it would count
  // as the pad's A and add a "#32" to the list below.
  in.AddPress(KeyPress(keys::Space, Summary::Button0));  // ... but Space is bound to nothing now
  in.AddPress(KeyPress('x'));
  in.AddPress(RawPress{InputDevice::MouseButton, mouse::Right, true});
  // A held key whose binding was set without repeats, so no "Down" appears.
  in.AddPress(KeyPress(keys::Down, Summary::Navigate, true));
  map.Map(in, false);
  // The x press gives Select and then the jump, in the order of its bindings, and the right button
  // gives the second Select.
  EXPECT_EQ(Names(map), (std::vector<std::string>{"Select", "#32", "Select"}));
  // Actions made by one press share a press number, so a reader can tell one press with two
  // meanings from two presses.
  EXPECT_EQ(map.actions()[0].press, map.actions()[1].press) << "x made both";
  EXPECT_NE(map.actions()[1].press, map.actions()[2].press);
  EXPECT_EQ(map.Count(ua::Select), 2);
  EXPECT_TRUE(map.Has(kJump));

  // A script's button 0 is the pad's A, bound to the jump alone now.
  InputState scripted;
  // A flag with no press behind it is read as the pad's A. With the engine's bindings that gave
  // Select; here A leads to the jump alone.
  scripted.button0Down = true;
  map.Map(scripted, false);
  EXPECT_EQ(Names(map), (std::vector<std::string>{"#32"}));
}

TEST(InputMap, AFrameHoldsABoundedNumberOfPressesAndActions) {
  InputState in;
  // Even turns press and odd turns release. Presses beyond kMaxPresses are dropped without
  // disturbing those already held.
  for (int i = 0; i < 100; ++i) in.AddPress(Click(i % 2 == 0, Vec2(0.0f)));
  EXPECT_EQ(in.pressCount, InputState::kMaxPresses);
  InputMap map;
  map.Map(in, false);
  EXPECT_EQ(map.actions().size(), InputMap::kMaxActions) << "32 presses, two actions each";
  // The two are emptied separately: BeginFrame drops the frame's presses, while the map holds its
  // actions until Clear or the next Map.
  in.BeginFrame();
  EXPECT_EQ(in.pressCount, 0u);
  map.Clear();
  EXPECT_TRUE(map.actions().empty());
}

// A reader that answers an action takes it; the others of the frame, and the other actions of
// the same press, stay for the readers after it, and the next frame starts with none taken.
TEST(InputMap, ATakenActionIsThatActionAloneAndOnlyForItsFrame) {
  constexpr ActionId kJump = kFirstGameAction;
  const Binding bindings[] = {{InputDevice::Key, keys::Return, ua::Select}, {InputDevice::Key, keys::Return, kJump}};
  InputMap map;
  map.SetBindings(bindings);
  InputState in;
  // Two presses of a key with two bindings give four actions, so that a taken one can be told from
  // its neighbours of the same press and from the same action of another press.
  in.AddPress(KeyPress(keys::Return));
  in.AddPress(KeyPress(keys::Return));
  map.Map(in, false);
  ASSERT_EQ(Names(map), (std::vector<std::string>{"Select", "#32", "Select", "#32"}));
  map.Take(map.actions()[0]);
  std::vector<bool> taken;
  for (const ActionEvent& a : map.actions()) taken.push_back(map.Taken(a));
  // The third entry is also a Select and stays free: taking goes by the single event, not by the
  // action's id.
  EXPECT_EQ(taken, (std::vector<bool>{true, false, false, false}));
  const ActionEvent elsewhere{};
  map.Take(elsewhere);  // not one of the frame's: nothing happens
  EXPECT_FALSE(map.Taken(elsewhere));

  // The same input is mapped again, so the fresh marks come from the new Map call and not from
  // different presses.
  map.Map(in, false);
  for (const ActionEvent& a : map.actions()) EXPECT_FALSE(map.Taken(a));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Waiting for a key to bind: the next press is kept and makes no action; the frame after, the
// map is back to normal.
TEST(InputMap, ACapturedPressMakesNoActionAndIsKeptOnce) {
  struct Case {
    const char* name;
    std::function<void(InputState&)> frame;
    InputDevice device;
    int code;
  } cases[] = {
      {"a key", [](InputState& in) { in.AddPress(KeyPress('q')); }, InputDevice::Key, 'q'},
      {"escape (the game cancels on it)", [](InputState& in) { in.AddPress(KeyPress(keys::Escape, Summary::Back)); },
       InputDevice::Key, keys::Escape},
      {"a repeat, then a new key",
       [](InputState& in) {
         // A repeat belongs to a key held since earlier, so it is not captured. It makes no move
         // either, although the engine's arrow binding accepts repeats; the map goes on to 'w' in
         // the same frame.
         in.AddPress(KeyPress(keys::Down, Summary::Navigate, true));
         in.AddPress(KeyPress('w'));
       },
       InputDevice::Key, 'w'},
      {"a click", [](InputState& in) { in.AddPress(Click(true, Vec2(3.0f))); }, InputDevice::MouseButton, mouse::Left},
      {"a script's select", [](InputState& in) { in.button0Down = true; }, InputDevice::PadButton, pad::A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputMap map;
    // Arms the map before the frame is mapped; the next fresh press is then kept for TakeCaptured.
    map.CaptureNext();
    InputState in;
    c.frame(in);
    map.Map(in, false);
    // A click is the exception: it is captured and still acts as the pointer.
    if (c.device == InputDevice::MouseButton) {
      EXPECT_TRUE(map.Has(ua::PointerDown)) << "the pointer still presses what it is on";
    } else {
      EXPECT_TRUE(map.actions().empty()) << "nothing acts on the captured press";
    }
    // One captured press ends the waiting by itself, before anyone collects it.
    EXPECT_FALSE(map.capturing());
    // Collecting hands the press over and empties the slot, so the second call below returns
    // nothing.
    const auto got = map.TakeCaptured();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->device, c.device);
    EXPECT_EQ(got->code, c.code);
    EXPECT_FALSE(map.TakeCaptured().has_value()) << "once";
    // The next frame acts again.
    InputState next;
    // Select works again without any reset, which shows that the capture swallowed one frame's
    // press and no more.
    next.button0Down = true;
    map.Map(next, false);
    EXPECT_TRUE(map.Has(ua::Select));
  }
  // A phone's tap is the primary button.
  InputMap map;
  map.CaptureNext();
  InputState in;
  // Mapped as a phone, the touch is kept as the left mouse button, so a binding made by tapping
  // has a code to store.
  in.AddTouch(Touch{1, TouchPhase::Began, Vec2(5.0f)});
  map.Map(in, true);
  const auto got = map.TakeCaptured();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->code, mouse::Left);
}

}  // namespace
}  // namespace engine
