/*
 * Feeds hand-built SDL events to SdlInput and checks the InputState, and the input map's actions,
 * that come out. The small builders make one event each, and Frames plays a list of them as one
 * frame: reset, handle, then settle the touches. Presses and other edges belong to a single frame,
 * while held buttons, fingers that are down and axis positions carry over to the next, so most
 * tests run several frames in a row and the order of their calls matters. No window or device is
 * needed, because the events go straight to the handler.
 */
#include "engine/platform/sdl/sdl_input.hpp"

#include "engine/input/input_map.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// The event is zeroed first, so fields a test does not set, such as the modifiers, read as none. A
// repeat is what SDL sends while a key stays down.
SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Pad(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = button;
  return e;
}

// Serves both press and release, as SDL uses the same button struct for the two. Coordinates are
// window units from the top left; passing SDL_TOUCH_MOUSEID as "which" marks a mouse event SDL
// made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Finger positions are fractions of the window, 0 to 1 from the top left, unlike the mouse's
// window units.
SDL_Event Finger(Uint32 type, long long id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// One frame the way the platform runs it: the input's own reset, the events, the touches.
class Frames {
 public:
  // The first size is the window's, the second the drawable's: mouse positions double, and finger
  // fractions are scaled by 720 and 1280.
  Frames() { input_.SetSizes({360, 640}, {720, 1280}); }  // a 2x HiDPI phone
  // Returns a reference to the one state that each call overwrites, so results of different calls
  // are the same object. Check a frame before running the next: after a second call the first
  // reference shows the second frame.
  const InputState& Run(const std::vector<SDL_Event>& events) {
    state_.BeginFrame();
    input_.BeginFrame();
    for (const SDL_Event& e : events) input_.Handle(e, state_);
    // Touches are settled once all events are in, since a finger's phase depends on everything
    // that happened to it in the frame.
    input_.EndFrame(state_);
    return state_;
  }

 private:
  SdlInput input_;
  InputState state_;
};

TEST(SdlInput, ButtonsKeysAndPadMapToActions) {
  struct Case {
    std::string name;
    SDL_Event event;
    std::function<bool(const InputState&)> expect;
  };
  // Repeats are treated in two ways: a held Space gives no new press, but a held arrow goes on
  // navigating.
  const std::vector<Case> cases = {
      {"space", Key(SDLK_SPACE), [](const InputState& s) { return s.button0Down; }},
      {"return", Key(SDLK_RETURN), [](const InputState& s) { return s.button0Down; }},
      {"keypad enter", Key(SDLK_KP_ENTER), [](const InputState& s) { return s.button0Down; }},
      {"remote select key", Key(SDLK_SELECT), [](const InputState& s) { return s.button0Down; }},
      {"held space repeats nothing", Key(SDLK_SPACE, true), [](const InputState& s) { return !s.button0Down; }},
      {"escape", Key(SDLK_ESCAPE), [](const InputState& s) { return s.backDown && !s.button0Down; }},
      {"android back", Key(SDLK_AC_BACK), [](const InputState& s) { return s.backDown; }},
      {"arrow up", Key(SDLK_UP), [](const InputState& s) { return s.navigate == NavDirection::Up; }},
      {"arrow left held", Key(SDLK_LEFT, true), [](const InputState& s) { return s.navigate == NavDirection::Left; }},
      {"other key", Key(SDLK_a), [](const InputState& s) { return !s.button0Down && !s.backDown; }},
      {"pad A", Pad(SDL_CONTROLLER_BUTTON_A), [](const InputState& s) { return s.button0Down; }},
      {"pad B", Pad(SDL_CONTROLLER_BUTTON_B), [](const InputState& s) { return s.backDown && !s.button0Down; }},
      {"pad down", Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
       [](const InputState& s) { return s.navigate == NavDirection::Down; }},
      {"pad right", Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
       [](const InputState& s) { return s.navigate == NavDirection::Right; }},
      {"pad X", Pad(SDL_CONTROLLER_BUTTON_X), [](const InputState& s) { return !s.button0Down && !s.backDown; }},
      {"right mouse button", Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
       [](const InputState& s) { return !s.mouseDown; }},
      {"mouse made from a touch", Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
       [](const InputState& s) { return !s.mouseDown && !s.mouseHeld; }},
  };
  for (const Case& c : cases) {
    // A new input for each case, so nothing held by one case leaks into the next.
    Frames frames;
    EXPECT_TRUE(c.expect(frames.Run({c.event}))) << c.name;
    // Edges last one frame.
    const InputState& next = frames.Run({});
    EXPECT_FALSE(next.button0Down || next.backDown || next.navigate != NavDirection::None) << c.name;
  }
}

TEST(SdlInput, QuitIsRequested) {
  Frames frames;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(frames.Run({quit}).quitRequested);
}

// SDL counts y downwards from the top of the window; the state counts it upwards in drawable
// pixels. Window point (10, 20) becomes x = 10 * 2 = 20 and y = 1280 - 20 * 2 = 1240.
TEST(SdlInput, MouseInDrawablePixelsFromTheBottomLeft) {
  Frames frames;
  const InputState& down = frames.Run({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20)});
  EXPECT_TRUE(down.mouseDown);
  EXPECT_TRUE(down.mouseHeld);
  EXPECT_FLOAT_EQ(down.mousePosition.x, 20.0f);            // 2x density
  EXPECT_FLOAT_EQ(down.mousePosition.y, 1280.0f - 40.0f);  // flipped
  // With no events the edge is cleared but the button stays held until its release arrives.
  const InputState& held = frames.Run({});
  EXPECT_FALSE(held.mouseDown);
  EXPECT_TRUE(held.mouseHeld);
  // The window's bottom right corner maps to (720, 0), the far end of both axes.
  const InputState& up = frames.Run({Mouse(SDL_MOUSEBUTTONUP, 360, 640)});
  EXPECT_TRUE(up.mouseUp);
  EXPECT_FALSE(up.mouseHeld);
  EXPECT_FLOAT_EQ(up.mousePosition.x, 720.0f);
  EXPECT_FLOAT_EQ(up.mousePosition.y, 0.0f);
  // Press and release inside one frame: both edges are seen.
  const InputState& click = frames.Run({Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Mouse(SDL_MOUSEBUTTONUP, 1, 1)});
  EXPECT_TRUE(click.mouseDown);
  EXPECT_TRUE(click.mouseUp);
}

TEST(SdlInput, FingersGoThroughTheirPhasesInOrder) {
  Frames frames;
  const InputState& first = frames.Run({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)});
  ASSERT_EQ(first.touchCount, 1u);
  EXPECT_EQ(first.touches[0].fingerId, 7);
  EXPECT_EQ(first.touches[0].phase, TouchPhase::Began);
  // 0.25 * 720 = 180 across, and (1 - 0.75) * 1280 = 320 up from the bottom.
  EXPECT_FLOAT_EQ(first.touches[0].position.x, 180.0f);
  EXPECT_FLOAT_EQ(first.touches[0].position.y, 320.0f);

  // A second finger comes down while the first stays: the first stays first.
  const InputState& second = frames.Run({Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
  ASSERT_EQ(second.touchCount, 2u);
  EXPECT_EQ(second.touches[0].fingerId, 7);
  EXPECT_EQ(second.touches[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(second.touches[1].fingerId, 9);
  EXPECT_EQ(second.touches[1].phase, TouchPhase::Began);

  // Only finger 7 reports motion; a finger without an event in the frame falls back to Stationary.
  const InputState& moved = frames.Run({Finger(SDL_FINGERMOTION, 7, 0.3f, 0.75f)});
  EXPECT_EQ(moved.touches[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(moved.touches[0].position.x, 216.0f);
  EXPECT_EQ(moved.touches[1].phase, TouchPhase::Stationary);

  // A lifted finger stays in the list for the frame that reports Ended, so the count is still 2.
  const InputState& lifted = frames.Run({Finger(SDL_FINGERUP, 7, 0.3f, 0.75f)});
  ASSERT_EQ(lifted.touchCount, 2u);
  EXPECT_EQ(lifted.touches[0].phase, TouchPhase::Ended);

  // Finger 7 is gone a frame after its end, and finger 9 moves up to index 0. Follow a finger by
  // its id, not its index.
  const InputState& after = frames.Run({});
  ASSERT_EQ(after.touchCount, 1u);
  EXPECT_EQ(after.touches[0].fingerId, 9);

  // The one touch left is finger 9 in its last frame; 42 never came down, so its release adds no
  // entry.
  const InputState& none = frames.Run({Finger(SDL_FINGERUP, 9, 0.5f, 0.5f), Finger(SDL_FINGERUP, 42, 0.5f, 0.5f)});
  EXPECT_EQ(none.touchCount, 1u);  // the unknown finger is ignored
  EXPECT_EQ(frames.Run({}).touchCount, 0u);
}

// One touch holds one phase a frame, so when both events arrive together the end is put off to the
// following frame. The game then sees Began and Ended, and the finger leaves the list a frame
// later than usual.
TEST(SdlInput, TapShorterThanAFrameBeginsThenEnds) {
  Frames frames;
  const InputState& tap = frames.Run({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
  ASSERT_EQ(tap.touchCount, 1u);
  EXPECT_EQ(tap.touches[0].phase, TouchPhase::Began);
  const InputState& next = frames.Run({});
  ASSERT_EQ(next.touchCount, 1u);
  EXPECT_EQ(next.touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(frames.Run({}).touchCount, 0u);
}

// A quick double tap can fall inside one frame: each press is counted, so the game sees two.
TEST(SdlInput, EveryPressInsideOneFrameIsCounted) {
  const auto down = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), up = Mouse(SDL_MOUSEBUTTONUP, 10, 10);
  const auto fingerDown = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), fingerUp = Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    // Expected counts for the frame: mouse presses, button 0 presses, and taps on the single
    // finger.
    int mouse, button0, taps;
    // Looked at only in the cases with taps; in the others the value is a filler.
    TouchPhase next;  // the finger in the following frame
  };
  // Repeated taps by one finger share a single touch entry, with the count in its taps. Down, up,
  // down gives taps = 2 and Began, then Stationary because the last event left the finger down;
  // with a final up the next frame is Ended instead.
  const Case cases[] = {
      {"one click", {down, up}, 1, 0, 0, TouchPhase::Ended},
      {"two clicks", {down, up, down, up}, 2, 0, 0, TouchPhase::Ended},
      {"Space twice and the pad's A",
       {Key(SDLK_SPACE), Key(SDLK_SPACE), Pad(SDL_CONTROLLER_BUTTON_A)},
       0,
       3,
       0,
       TouchPhase::Ended},
      {"a held key's repeats are not presses", {Key(SDLK_SPACE), Key(SDLK_SPACE, true)}, 0, 1, 0, TouchPhase::Ended},
      {"one finger, two taps", {fingerDown, fingerUp, fingerDown, fingerUp}, 0, 0, 2, TouchPhase::Ended},
      {"one finger, two taps, held after", {fingerDown, fingerUp, fingerDown}, 0, 0, 2, TouchPhase::Stationary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames frames;
    const InputState& s = frames.Run(c.events);
    EXPECT_EQ(s.MousePresses(), c.mouse);
    EXPECT_EQ(s.Button0Presses(), c.button0);
    if (c.taps == 0) continue;
    ASSERT_EQ(s.touchCount, 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.touches[0].taps, c.taps);
    const InputState& next = frames.Run({});
    ASSERT_EQ(next.touchCount, 1u);
    EXPECT_EQ(next.touches[0].phase, c.next);
  }
}

TEST(SdlInput, TouchListIsBounded) {
  Frames frames;
  std::vector<SDL_Event> events;
  // Fourteen fingers, ids 100 to 113, must stay more than kMaxTouches or the limit is not reached.
  for (int i = 0; i < 14; ++i) events.push_back(Finger(SDL_FINGERDOWN, 100 + i, 0.1f, 0.1f));
  const InputState& s = frames.Run(events);
  // Fingers past the limit are left out, and those that came first keep their places.
  EXPECT_EQ(s.touchCount, InputState::kMaxTouches);
  EXPECT_EQ(s.touches[0].fingerId, 100);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every event of a frame reaches the input map in order: what the map makes of SDL's events.
std::vector<ActionId> ActionsOf(const InputState& in) {
  // A new map for each call, so the list holds the actions of this frame alone.
  InputMap map;
  map.Map(in, false);
  std::vector<ActionId> out;
  // Keeps only the ids, in order; anything else an event carries is not compared.
  for (const ActionEvent& a : map.actions()) out.push_back(a.action);
  return out;
}

TEST(SdlInput, EveryPressOfAFrameReachesTheInputMapInOrder) {
  namespace ua = ui_actions;
  // One input serves all the frames below. Each list is taken from the state before the next Run
  // overwrites it.
  Frames frames;
  // Two clicks inside one frame: two taps.
  EXPECT_EQ(ActionsOf(frames.Run({Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Mouse(SDL_MOUSEBUTTONUP, 1, 1),
                                  Mouse(SDL_MOUSEBUTTONDOWN, 2, 2), Mouse(SDL_MOUSEBUTTONUP, 2, 2)})),
            (std::vector<ActionId>{ua::PointerDown, ua::Tap, ua::PointerUp, ua::TapUp, ua::PointerDown, ua::Tap,
                                   ua::PointerUp, ua::TapUp}));
  // Keys and pad in the order pressed, each once; a held Space adds nothing.
  EXPECT_EQ(ActionsOf(frames.Run({Key(SDLK_ESCAPE), Key(SDLK_SPACE), Key(SDLK_SPACE, true),
                                  Pad(SDL_CONTROLLER_BUTTON_A), Key(SDLK_LEFT)})),
            (std::vector<ActionId>{ua::Back, ua::Select, ua::Select, ua::NavigateLeft}));
  // Keys the engine binds to nothing are still recorded, so a control can take them.
  const InputState& other = frames.Run({Key(SDLK_x), Mouse(SDL_MOUSEBUTTONDOWN, 3, 3, SDL_BUTTON_RIGHT)});
  // Checked with an assert because the entries read below are meaningful only if both presses were
  // recorded.
  ASSERT_EQ(other.pressCount, 2u);
  EXPECT_EQ(other.presses[0].device, InputDevice::Key);
  // SDL's keycode for a printable key is its character, so the code can be compared with 'x'.
  EXPECT_EQ(other.presses[0].code, 'x');
  EXPECT_EQ(other.presses[1].device, InputDevice::MouseButton);
  EXPECT_EQ(other.presses[1].code, mouse::Right);
  EXPECT_FALSE(other.mouseDown) << "the right button is no pointer";
  // Mouse events SDL makes up from touches are skipped here too.
  EXPECT_EQ(frames.Run({Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}).pressCount, 0u);
}

// Triggers and sticks as SDL reports them (axis motion, the stick's down positive): a press once
// past the press point, none again until back inside the release point; a stick swung straight
// across is one press the other way; each pad's axes are its own, and an unplugged pad's start
// again from rest.
TEST(SdlInputAxes, APastThePressPointIsOnePressUntilLetBack) {
  // Values span SDL's signed 16-bit range: sticks run from -32768 to 32767, triggers from 0 up.
  auto axis = [](int pad, Uint8 which, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = which;
    e.caxis.value = static_cast<Sint16>(value);
    return e;
  };
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // The same id as the pad used in most steps, so the removal clears that pad's axes.
  removed.cdevice.which = 1;
  struct Step {
    SDL_Event event;
    int press;  // the pad "button" pressed, or -1
  };
  // The steps build on each other and cannot be reordered. For the trigger, 10000 is short of the
  // press point and 21000 is past it; 14000 is not yet a release, so 30000 gives no second press,
  // while 5000 is one and lets 21000 press again. The right stick held down gives nothing when
  // reported again, but presses anew after the removal, which shows that its state was forgotten.
  const Step steps[] = {
      {axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 10000), -1},
      {axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 25000), pad::LeftTrigger},
      {axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), -1},
      {axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 14000), -1},  // not let back far enough
      {axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000), -1},
      {axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 5000), -1},
      {axis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 21000), pad::LeftTrigger},
      {axis(2, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 21000), pad::LeftTrigger},  // another pad's own
      {axis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), pad::RightTrigger},
      {axis(1, SDL_CONTROLLER_AXIS_LEFTY, -32768), pad::LeftStickUp},
      {axis(1, SDL_CONTROLLER_AXIS_LEFTY, 32767), pad::LeftStickDown},  // swung across
      {axis(1, SDL_CONTROLLER_AXIS_LEFTX, 20000), pad::LeftStickRight},
      {axis(1, SDL_CONTROLLER_AXIS_LEFTX, -20000), pad::LeftStickLeft},
      {axis(1, SDL_CONTROLLER_AXIS_RIGHTX, 32767), pad::RightStickRight},
      {axis(1, SDL_CONTROLLER_AXIS_RIGHTX, -32768), pad::RightStickLeft},
      {axis(1, SDL_CONTROLLER_AXIS_RIGHTY, -32768), pad::RightStickUp},
      {axis(1, SDL_CONTROLLER_AXIS_RIGHTY, 32767), pad::RightStickDown},
      {axis(1, SDL_CONTROLLER_AXIS_RIGHTY, 32767), -1},
      {removed, -1},
      {axis(1, SDL_CONTROLLER_AXIS_RIGHTY, 32767), pad::RightStickDown},  // plugged again, held
  };
  // One input for all the steps, since it remembers which axes are pressed. No sizes are set and
  // EndFrame is not called, as only presses are read and Handle records those at once.
  SdlInput in;
  InputState state;
  int row = 0;
  for (const Step& step : steps) {
    // Clears the previous step's press, so the count below is this step's alone.
    state.BeginFrame();
    in.Handle(step.event, state);
    // Stops at the first wrong row: later rows depend on it, and presses[0] means nothing when the
    // count is 0.
    ASSERT_EQ(state.pressCount, step.press < 0 ? 0u : 1u) << "row " << row;
    if (step.press >= 0) {
      EXPECT_EQ(state.presses[0].device, InputDevice::PadButton) << "row " << row;
      EXPECT_EQ(state.presses[0].code, step.press) << "row " << row;
      EXPECT_EQ(state.presses[0].summary, Summary::None) << "a stick does not move the focus";
    }
    ++row;
  }
}

}  // namespace
}  // namespace engine
