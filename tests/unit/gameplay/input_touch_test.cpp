#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/input_touch.hpp"
#include "support/headless_engine.hpp"

namespace {

std::vector<std::string> g_calls;

struct Listener {
  std::string name;
  game::TouchEvent* event = nullptr;
  Listener* removeOther = nullptr;
  Listener* addOther = nullptr;
  static void Handle(void* self) {
    auto* l = static_cast<Listener*>(self);
    g_calls.push_back(l->name);
    if (l->removeOther) l->event->Remove(l->removeOther, &Handle);
    if (l->addOther) l->event->Add(l->addOther, &Handle);
  }
};

TEST(TouchEvent, CallsHandlersInTheOrderAddedAndRemovesOneSubscription) {
  g_calls.clear();
  game::TouchEvent e;
  Listener a{"a"}, b{"b"};
  e.Add(&a, &Listener::Handle);
  e.Add(&b, &Listener::Handle);
  e.Add(&a, &Listener::Handle);
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "a"}));
  e.Remove(&a, &Listener::Handle);
  g_calls.clear();
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"})) << "one removal takes one subscription";
  e.Remove(&a, &Listener::Handle);
  e.Remove(&a, &Listener::Handle);  // nothing left to remove: harmless
  EXPECT_EQ(e.Count(), 1u);
}

TEST(TouchEvent, AddingAndRemovingInsideAHandlerIsSafe) {
  g_calls.clear();
  game::TouchEvent e;
  Listener a{"a"}, b{"b"}, c{"c"};
  a.event = b.event = &e;
  a.removeOther = &b;  // a removes b before b's turn
  a.addOther = &c;     // and adds c, which waits for the next raise
  e.Add(&a, &Listener::Handle);
  e.Add(&b, &Listener::Handle);
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
  a.removeOther = nullptr;
  a.addOther = nullptr;
  g_calls.clear();
  e.Raise();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c"}));
}

// InputTouch's per-frame step on the headless platform, desktop and mobile.
class InputTouchFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    game::InputTouch::OnTouchedDown.Clear();
    game::InputTouch::OnTouchedUp.Clear();
    game::InputTouch::OnTouchedDown.Add(&downs, &Count);
    game::InputTouch::OnTouchedUp.Add(&ups, &Count);
    h.world().CreateObject("InputTouch").AddComponent<game::InputTouch>();
    h.Frame();
  }
  void TearDown() override {
    game::InputTouch::OnTouchedDown.Clear();
    game::InputTouch::OnTouchedUp.Clear();
  }
  static void Count(void* n) { ++*static_cast<int*>(n); }
  void Frame(std::function<void(engine::InputState&)> input) {
    h.platform().QueueInput(std::move(input));
    h.Frame();
  }
  static engine::Touch T(long long id, engine::TouchPhase phase) {
    engine::Touch t;
    t.fingerId = id;
    t.phase = phase;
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
  };
  const Case cases[] = {
      {"press", true, false, 1, 0},
      {"release", false, true, 0, 1},
      {"pressed and released in one frame: only the press", true, true, 1, 0},
      {"nothing", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    downs = ups = 0;
    Frame([&](engine::InputState& in) {
      in.mouseDown = c.down;
      in.mouseUp = c.up;
    });
    EXPECT_EQ(downs, c.downs) << c.name;
    EXPECT_EQ(ups, c.ups) << c.name;
  }
}

TEST_F(InputTouchFrames, MobileLooksAtTheFirstTouchOnly) {
  h.platform().mobile = true;
  using P = engine::TouchPhase;
  struct Case {
    const char* name;
    std::vector<engine::Touch> touches;
    bool mouseDown;
    int downs, ups;
  };
  const Case cases[] = {
      {"first finger down", {T(1, P::Began)}, false, 1, 0},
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
