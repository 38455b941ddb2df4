/*
 * Checks tap input at two levels: the event that passes a tap on to its listeners, and the
 * per-frame component that turns platform input into such events. The first two tests work on a
 * bare event object. The fixture's tests queue a change to the input state of a headless platform,
 * run one frame and compare how many down and up events came out. Both tap events are static, so
 * the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/input_touch.hpp"
#include "support/headless_engine.hpp"

namespace {

// The tap events are the engine's multicast event; what the run relies on of it.
TEST(TouchEvent, CallsListenersInTheOrderAddedAndRemovesOneByItsToken) {
  std::vector<std::string> calls;
  game::TouchEvent e;
  // The third listener does the same as this one, so only the token can tell the two subscriptions
  // apart.
  const int a1 = e.Add([&] { calls.push_back("a"); });
  e.Add([&] { calls.push_back("b"); });
  e.Add([&] { calls.push_back("a"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
  e.Remove(a1);
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"})) << "one removal takes one subscription";
  e.Remove(a1);  // spent: harmless
  e.Remove(999);
  // Three were added and one was removed, so 2 remain: neither the spent token nor the unknown 999
  // took another one.
  EXPECT_EQ(e.Count(), 2u);
  EXPECT_FALSE(e.Contains(a1));
}

TEST(TouchEvent, AddingAndRemovingInsideAListenerIsSafe) {
  std::vector<std::string> calls;
  game::TouchEvent e;
  // Captured by reference, because the token exists only once the second listener has been added
  // below.
  int b = 0;
  bool change = true;
  e.Add([&] {
    calls.push_back("a");
    if (!change) return;
    e.Remove(b);                           // b goes before its turn
    e.Add([&] { calls.push_back("c"); });  // c waits for the next raise
  });
  b = e.Add([&] { calls.push_back("b"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  // From here the first listener returns early, so this raise shows the list as the first raise
  // left it: a and a single c.
  change = false;
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

// InputTouch's per-frame step on the headless platform, desktop and mobile.
class InputTouchFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    game::InputTouch::OnTouchedDown.Clear();
    game::InputTouch::OnTouchedUp.Clear();
    game::InputTouch::OnTouchedDown.Add([this] { ++downs; });
    game::InputTouch::OnTouchedUp.Add([this] { ++ups; });
    h.world().CreateObject("InputTouch").AddComponent<game::InputTouch>();
    h.Frame();
  }
  void TearDown() override {
    // The listeners hold a pointer to this fixture inside static events, so they have to go before
    // the fixture does.
    game::InputTouch::OnTouchedDown.Clear();
    game::InputTouch::OnTouchedUp.Clear();
  }
  void Frame(std::function<void(engine::InputState&)> input) {
    h.platform().QueueInput(std::move(input));
    h.Frame();
  }
  static engine::Touch T(long long id, engine::TouchPhase phase, int taps = 1) {
    engine::Touch t;
    t.fingerId = id;
    t.phase = phase;
    t.taps = taps;
    return t;
  }
  testing_support::HeadlessEngine h{false};
  int downs = 0, ups = 0;
};

TEST_F(InputTouchFrames, DesktopMouseButton) {
  struct Case {
    const char* name;
    bool down, up;
    int downs, ups;
    // Rows that leave this at 0 still get one down event from the mouseDown flag; 2 or 3 gives
    // that many down events in the one frame.
    int presses = 0;
  };
  const Case cases[] = {
      {"press", true, false, 1, 0},
      {"two quick clicks inside one frame: two presses", true, true, 2, 0, 2},
      {"three", true, false, 3, 0, 3},
      {"release", false, true, 0, 1},
      {"pressed and released in one frame: only the press", true, true, 1, 0},
      {"nothing", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    downs = ups = 0;
    Frame([&](engine::InputState& in) {
      in.mouseDown = c.down;
      in.mouseUp = c.up;
      in.mousePresses = c.presses;
    });
    EXPECT_EQ(downs, c.downs) << c.name;
    EXPECT_EQ(ups, c.ups) << c.name;
  }
}

TEST_F(InputTouchFrames, MobileLooksAtTheFirstTouchOnly) {
  // Set after SetUp has already run a frame, so the rows below hold only if the platform kind is
  // not remembered from then.
  h.platform().mobile = true;
  using P = engine::TouchPhase;
  struct Case {
    const char* name;
    std::vector<engine::Touch> touches;
    bool mouseDown;
    int downs, ups;
  };
  // The order inside each list matters: with finger 1 held in front, finger 2's double tap gives 0
  // downs, while the same double tap as the leading touch gives 2.
  const Case cases[] = {
      {"first finger down", {T(1, P::Began)}, false, 1, 0},
      {"first finger tapping twice inside one frame", {T(1, P::Began, 2)}, false, 2, 0},
      {"second finger tapping twice alone", {T(1, P::Stationary), T(2, P::Began, 2)}, false, 0, 0},
      {"first finger up", {T(1, P::Ended)}, false, 0, 1},
      {"finger held", {T(1, P::Stationary)}, false, 0, 0},
      {"second finger down alone", {T(1, P::Stationary), T(2, P::Began)}, false, 0, 0},
      {"the mouse is not a touch", {}, true, 0, 0},
  };
  for (const Case& c : cases) {
    downs = ups = 0;
    Frame([&](engine::InputState& in) {
      for (const auto& t : c.touches) in.AddTouch(t);
      in.mouseDown = c.mouseDown;
    });
    EXPECT_EQ(downs, c.downs) << c.name;
    EXPECT_EQ(ups, c.ups) << c.name;
  }
}

}  // namespace
