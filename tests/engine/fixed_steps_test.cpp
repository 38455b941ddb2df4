// With fixed steps the game clock moves one period a step whatever a frame took: a frame a
// little early or late still steps once (the difference is carried), a frame a period or more
// behind is followed by catch-up steps that are updated but not drawn, and a long stall catches
// up a few steps at most. Components see every step, input only in the first of a frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/world.hpp"

namespace {

// Frames that take the real time the test gives them, and a mouse button that goes down in
// every frame the platform is asked for input.
class TimedPlatform : public engine::HeadlessPlatform {
 public:
  double BeginFrame(double targetFrameTime, bool hurried) override {
    HeadlessPlatform::BeginFrame(targetFrameTime, hurried);
    const double real = next < took.size() ? took[next] : targetFrameTime;
    ++next;
    return real;
  }
  void PollInput(engine::InputState& in) override { in.mouseDown = true; }
  void Render(engine::World&) override { ++drawn; }
  void SkipRender() override { ++skipped; }
  std::vector<double> took;
  std::size_t next = 0;
  int drawn = 0, skipped = 0;
};

class Counter : public engine::Component {
 public:
  void Update() override {
    ++updates;
    if (engine::Engine::Current().input().mouseDown) ++pressesSeen;
    deltas.push_back(engine::Engine::Current().time().deltaTime);
  }
  int updates = 0, pressesSeen = 0;
  std::vector<double> deltas;
};

TEST(FixedSteps, TheClockStepsOnePeriodAFrameAndCatchesUpUndrawn) {
  constexpr double p = 0.01;  // the period at a target of 100 frames a second
  struct Case {
    const char* name;
    std::vector<double> took;  // real seconds each frame took
    int steps;                 // steps made (each one update)
    int drawn;
  };
  const Case cases[] = {
      {"on time", {p, p, p, p}, 4, 4},
      {"a little either side", {p * 1.2, p * 0.8, p * 1.3, p * 0.7, p}, 5, 5},
      {"a frame two periods late", {p, p * 2.0, p}, 4, 3},
      {"a frame three and a half periods late", {p, p * 3.5, p, p}, 1 + 3 + 1 + 1, 4},
      {"a long stall catches up four steps at most", {p, 1.0, p}, 1 + 5 + 1, 3},
  };
  for (const auto& c : cases) {
    TimedPlatform platform;
    engine::Engine e(platform, nullptr);
    e.time().targetFrameRate = 100;
    e.time().maximumDeltaTime = 0.03f;
    Counter* counter = nullptr;
    e.scenes().Register("only",
                        [&counter](engine::World& w) { counter = &w.CreateObject("c").AddComponent<Counter>(); });
    e.scenes().RequestLoad(0);
    e.RunFrame();  // builds the scene (real time, not fixed yet)
    ASSERT_NE(counter, nullptr);
    e.time().fixedSteps = true;
    const int updates = counter->updates, drawn = platform.drawn, frames = e.time().frameCount;
    const double start = e.time().time;
    platform.took = c.took;
    platform.next = 0;
    for (std::size_t i = 0; i < c.took.size(); ++i) e.RunFrame();
    const int steps = counter->updates - updates;
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(e.time().frameCount - frames, c.steps) << c.name << ": a step is a frame of the game";
    EXPECT_EQ(platform.drawn - drawn, c.drawn) << c.name;
    EXPECT_NEAR(e.time().time - start, c.steps * p, 1e-9) << c.name;
    for (std::size_t i = counter->deltas.size() - static_cast<std::size_t>(steps); i < counter->deltas.size(); ++i)
      EXPECT_NEAR(counter->deltas[i], p, 1e-12) << c.name;
    EXPECT_EQ(counter->pressesSeen - 1, static_cast<int>(c.took.size())) << c.name << ": input once a frame";
  }
}

}  // namespace
