// How a run answers the player: the pass sound climbing with a streak, the shape tick, a passed
// gate's flash and burst, and the game over's hit-stop, flash and breaking figure. The real game
// scene, driven frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "gameplay/presentation/reduce_motion.hpp"
#include "gameplay/presentation/run_feel.hpp"
#include "scenes/camera_fit.hpp"
#include "support/game_fixture.hpp"

using namespace gameplay_test;

namespace {

// The pass sounds' steps in the trace, in order.
std::vector<int> PassSteps(const GameFixture& f) {
  std::vector<int> steps;
  for (const auto& line : f.trace.Of("sfx"))
    if (line["clip"] == "FX_DoorOK") steps.push_back(line["step"].get<int>());
  return steps;
}

struct MotionGuard {
  explicit MotionGuard(bool on) { game::ReduceMotion::on = on; }
  ~MotionGuard() { game::ReduceMotion::on = false; }
};

TEST(RunFeel, ThePassSoundClimbsASemitoneAGateUpToAFifthAndStartsLowAfterAFail) {
  GameFixture f(4);
  f.RecordTrace();
  f.Launch();
  game::AutoplayConfig::enabled = true;
  game::AutoplayConfig::difficulty = game::Difficulties::Easy;
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->point() >= 10; }, 200 * 60));
  EXPECT_EQ(PassSteps(f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 7, 7})) << "capped a fifth up";
  EXPECT_EQ(f.gm()->passStreak(), 10);
  game::AutoplayConfig::forceMissNext = true;
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->gameOver(); }, 60 * 60));
  EXPECT_EQ(f.gm()->passStreak(), 0) << "a fail ends the streak";
  EXPECT_EQ(f.gm()->PassPitchStep(), 0);
  // The next run's first gates start from the bottom again.
  ASSERT_TRUE(f.RunUntil([&] { return f.sceneLoads() >= 2; }, 400));
  f.trace.Clear();
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->point() >= 3; }, 200 * 60));
  EXPECT_EQ(PassSteps(f), (std::vector<int>{0, 1, 2}));
}

TEST(RunFeel, EveryShapeChangeOnTheRoadTicksButTheMenusTapsDoNot) {
  GameFixture f(2);
  f.RecordTrace();
  f.Launch();
  auto ticks = [&] {
    int n = 0;
    for (const auto& line : f.trace.Of("sfx")) n += line["clip"] == "FX_Shape";
    return n;
  };
  f.TapFrame();  // a tap on the menu changes the hidden figure, silently
  EXPECT_EQ(ticks(), 0);
  f.StartRunning();
  const int before = ticks();
  f.TapFrame();
  f.Press();
  f.h.Frame();
  EXPECT_EQ(ticks(), before + 2) << "a tap and the remote's button each tick";
}

// A quick double tap steps the shape twice even when both taps land inside one frame (from the
// triangle to the sphere past the rectangle, say), and the gate judges the shape reached; so do
// two presses of the remote's button.
TEST(RunFeel, TwoTapsInsideOneFrameStepTheShapeTwice) {
  struct Case {
    const char* name;
    std::function<void(engine::InputState&)> input;
  };
  const Case cases[] = {
      {"two clicks", [](engine::InputState& in) { in.mouseDown = in.mouseUp = true, in.mousePresses = 2; }},
      {"two presses", [](engine::InputState& in) { in.button0Down = true, in.button0Presses = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A road whose first gate is two shapes on from the figure's (the tutorial tap was one).
    bool tried = false;
    for (std::uint64_t seed = 1; seed <= 40 && !tried; ++seed) {
      GameFixture f(seed);
      f.RecordTrace();
      f.Launch();
      f.StartRunning();
      game::Player& p = *f.player();
      game::CubeElement* gate = nullptr;
      ASSERT_TRUE(f.RunUntil(
          [&] {
            for (auto* b : f.gm()->nextTargets)
              if (b->IsOpenGate()) {
                gate = b;
                return true;
              }
            return false;
          },
          60 * 60));
      const int from = p.count;
      const auto want = static_cast<game::SHAPE>((from + 2) % 3);
      if (gate->shape != want || !f.trace.Of("gate").empty()) continue;
      tried = true;
      const std::size_t before = f.trace.Of("sfx").size();
      f.h.platform().QueueInput(c.input);
      f.h.Frame();
      EXPECT_EQ(p.count, (from + 2) % 3) << "two steps, not one";
      EXPECT_EQ(p.shape, want);
      int shapeTicks = 0;
      const auto lines = f.trace.Of("sfx");
      for (std::size_t i = before; i < lines.size(); ++i) shapeTicks += lines[i]["clip"] == "FX_Shape";
      EXPECT_EQ(shapeTicks, 2);
      ASSERT_TRUE(f.RunUntil([&] { return !f.trace.Of("gate").empty(); }, 60 * 30));
      EXPECT_EQ(f.trace.Of("gate").front()["figure"], game::ShapeName(want));
      EXPECT_EQ(f.trace.Of("gate").front()["result"], "pass");
      EXPECT_EQ(f.gm()->point(), 1);
    }
    EXPECT_TRUE(tried) << "no road with such a first gate";
  }
}

TEST(RunFeel, APassedGateFlashesPopsAndBurstsFromThePool) {
  GameFixture f(6);
  f.Launch();
  game::CubeElement* gate = nullptr;
  f.gm()->OnGatePassed.Add([&gate](game::CubeElement& passed) { gate = &passed; });
  game::AutoplayConfig::enabled = true;
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->point() >= 1; }, 200 * 60));
  auto* feel = f.world().FindObjectOfType<game::RunFeel>();
  ASSERT_NE(feel, nullptr);
  const int flying = feel->BitsFlying();
  EXPECT_EQ(flying, game::RunFeel::kPassBits);
  // The passed gate: white at once, then back to its pass colour, and its panel pops and settles.
  ASSERT_NE(gate, nullptr);
  f.h.Frame();
  const engine::Color flash = gate->currentMaterial()->color();
  EXPECT_GT(std::min({flash.r, flash.g, flash.b}), 0.97f) << "white at once";
  float largest = 1.0f;
  for (int i = 0; i < 30; ++i) {
    f.h.Frame();
    largest = std::max(largest, gate->currentRenderer()->gameObject().localScale().x);
  }
  EXPECT_GT(largest, 1.05f);
  EXPECT_EQ(gate->currentRenderer()->gameObject().localScale(), engine::Vec3(1.0f));
  EXPECT_EQ(gate->currentMaterial()->color(), f.gm()->goodShapeColor);
  f.h.Seconds(1.0);
  EXPECT_LE(feel->BitsFlying(), game::RunFeel::kPoolSize);
  EXPECT_EQ(f.world().FindObjectsOfType<game::RunFeel>().size(), 1u);
}

// The game over's own steps and timings are the run controller's (its tests hold them); on top:
// the view holds still for the hit-stop, the screen flashes red, the figure breaks after it and
// the shake dies away. With Reduce motion none of that, and no zoom.
TEST(RunFeel, GameOverHoldsFlashesBreaksAndShakesUnlessMotionIsReduced) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
    MotionGuard motion(reduced);
    GameFixture f(8);
    f.Launch();
    f.StartRunning();
    f.h.Seconds(1.0);
    auto* feel = f.world().FindObjectOfType<game::RunFeel>();
    auto* fit = f.camera()->gameObject().GetComponent<game::CameraFit>();
    ASSERT_NE(feel, nullptr);
    ASSERT_NE(fit, nullptr);
    const float size = f.camera()->ViewSize();
    f.gm()->DOGameOver();
    float alpha = 0.0f, trauma = 0.0f;
    bool held = true;
    for (double t = 0.0; t < game::CameraFit::kHitStop - 0.02; t += 0.01) {
      f.h.Frame();
      held = held && f.camera()->ViewSize() == size;
      alpha = std::max(alpha, feel->OverlayAlpha());
      EXPECT_FALSE(feel->FigureBroken());
    }
    EXPECT_TRUE(held) << "the view holds for the hit-stop";
    f.h.Seconds(0.1);
    for (int i = 0; i < 10; ++i) {
      f.h.Frame();
      trauma = std::max(trauma, fit->trauma());
    }
    if (reduced) {
      EXPECT_EQ(alpha, 0.0f);
      EXPECT_FALSE(feel->FigureBroken());
      EXPECT_EQ(feel->BitsFlying(), 0);
      EXPECT_EQ(trauma, 0.0f);
    } else {
      EXPECT_GT(alpha, 0.3f) << "a red flash";
      EXPECT_TRUE(feel->FigureBroken());
      EXPECT_GT(feel->BitsFlying(), game::RunFeel::kBreakBits / 2);
      EXPECT_GT(trauma, 0.5f);
      for (auto* s : f.player()->shapes) EXPECT_FALSE(s->GetComponent<engine::MeshRenderer>()->enabled());
      f.h.Seconds(0.8);
      EXPECT_EQ(fit->trauma(), 0.0f) << "the shake has died away";
      EXPECT_EQ(feel->OverlayAlpha(), 0.0f);
    }
  }
}

// The zoom does not cut to the results: its last moments darken to where the results scene
// starts, and the results come up out of that same dark. With "Reduce motion" there is no zoom,
// the fade is all there is.
TEST(RunFeel, TheGameOverDarkensIntoTheResultsInsteadOfCutting) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
    MotionGuard motion(reduced);
    GameFixture f(5);
    f.RecordTrace();
    f.Launch();
    f.StartRunning();
    f.h.Seconds(0.5);
    f.gm()->DOGameOver();
    const double over = f.h.engine().time().time;
    std::vector<std::pair<double, float>> before;  // game seconds since the fail, darkness
    while (f.sceneLoads() < 2 && before.size() < 600) {
      auto* feel = f.world().FindObjectOfType<game::RunFeel>();
      before.emplace_back(f.h.engine().time().time - over, feel ? feel->OverlayAlpha() : -1.0f);
      f.h.Frame();
    }
    ASSERT_EQ(f.sceneLoads(), 2);
    const float dark = game::RunFeel::DarkAlpha();
    EXPECT_NEAR(before.back().second, dark, 0.05f) << "dark by the time the scene reloads";
    // Rising over the last moments, not stepping up in one frame.
    int rising = 0;
    for (const auto& [t, a] : before)
      if (t > game::GameManager::kGameOverSeconds - game::RunFeel::kFadeOutSeconds - 0.02 && a > 0.02f &&
          a < dark - 0.02f)
        ++rising;
    EXPECT_GE(rising, 10);
    // (The red flash at the fail is a step on purpose; the darkening is not.)
    for (std::size_t i = 1; i < before.size(); ++i)
      if (before[i].first > 0.5) {
        EXPECT_LT(before[i].second - before[i - 1].second, 0.2f) << before[i].first << " s";
      }
    auto* feel = f.world().FindObjectOfType<game::RunFeel>();
    ASSERT_NE(feel, nullptr);
    EXPECT_NEAR(feel->OverlayAlpha(), dark, 0.1f) << "the results start from the same dark";
  }
}

TEST(RunFeel, TheResultsComeUpOutOfAFadeNotACut) {
  GameFixture f(3);
  f.RecordTrace();
  f.Launch();
  f.StartRunning();
  f.gm()->DOGameOver();
  ASSERT_TRUE(f.RunUntil([&] { return f.sceneLoads() >= 2; }, 400));
  auto* feel = f.world().FindObjectOfType<game::RunFeel>();
  ASSERT_NE(feel, nullptr);
  std::vector<float> alphas;
  for (int i = 0; i < 60; ++i) {
    alphas.push_back(feel->OverlayAlpha());
    f.h.Frame();
  }
  EXPECT_GT(alphas.front(), 0.5f);
  EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend())) << "only ever fading";
  EXPECT_EQ(alphas.back(), 0.0f);
}

}  // namespace
