/*
 * Runs tweens frame by frame on a harness engine and checks the values they leave on their
 * targets, when their actions run and how they end. The fixture fixes the frame rate, so a number
 * of frames stands for a known stretch of time. Tests start a tween through tw(), advance it with
 * Frames and then read the target, often stopping just short of an expected moment and again just
 * past it. The easing curves are plain functions and are checked without an engine.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/engine_harness.hpp"

namespace {

class Tweens : public ::testing::Test {
 protected:
  // At 100 frames a second a frame lasts 0.01 s, so a tween of 1.0 s takes 100 frames.
  void SetUp() override { h.engine().time().targetFrameRate = 100; }
  engine::Tweens& tw() { return h.engine().tweens(); }
  testing_support::EngineHarness h{false};
};

TEST_F(Tweens, MovesLinearlyAndRunsItsCompletionOnce) {
  auto& o = h.world().CreateObject("o");
  int completed = 0;
  tw().Move(o, {10, 0, 0}, 1.0f).SetEase(engine::Ease::Linear).OnComplete([&] { ++completed; });
  // Half of the 100 frames, so a linear move from 0 to 10 stands at 5. The tolerance allows for
  // rounding in the summed frame times.
  h.Frames(50);
  EXPECT_NEAR(o.position().x, 5.0f, 1e-3);
  // 110 frames in all, ten past the end, which would show an overshoot or a second completion.
  h.Frames(60);
  EXPECT_FLOAT_EQ(o.position().x, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tw().ActiveCount(), 0);
}

// Loop count with yo-yo: odd counts end at the target, even counts back at the start.
struct LoopCase {
  int loops;
  engine::LoopType type;
  float end;
};
class TweenLoops : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, EndWhereTheLoopTypeSays) {
  const LoopCase c = GetParam();
  auto& cam = h.world().CreateObject("cam").AddComponent<engine::Camera>();
  cam.orthographicSize = 10.0f;
  bool done = false;
  tw().OrthoSize(cam, 9.0f, 0.1f).SetLoops(c.loops, c.type).OnComplete([&] { done = true; });
  // One pass of 0.1 s takes 10 frames. With 5 loops the tween is still running after 49 frames and
  // must be done after 51, which leaves a frame for rounding.
  h.Frames(c.loops * 10 - 1);
  EXPECT_FALSE(done);
  h.Frames(2);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(cam.orthographicSize, c.end);
}

// The value starts at 10 and aims at 9. Four yo-yo passes end back at 10, while three restarting
// passes each end at 9.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoops,
                         ::testing::Values(LoopCase{5, engine::LoopType::Yoyo, 9.0f},
                                           LoopCase{4, engine::LoopType::Yoyo, 10.0f},
                                           LoopCase{1, engine::LoopType::Yoyo, 9.0f},
                                           LoopCase{3, engine::LoopType::Restart, 9.0f}));

TEST_F(Tweens, DelayTakesTheStartValueWhenTheTweenStarts) {
  auto& o = h.world().CreateObject("o");
  bool started = false;
  tw().Move(o, {0, 0, 0}, 0.1f).SetDelay(0.2f).SetEase(engine::Ease::Linear).OnStart([&] { started = true; });
  h.Frames(5);
  // The object started at the target, so a start value taken when the tween was created would
  // leave y at 0 throughout.
  o.SetPosition({0, 8, 0});  // moved by someone else during the delay
  // 19 of the 20 delay frames have passed. The 6 that follow reach frame 25, five frames into a
  // ten-frame move from 8 to 0, hence 4.
  h.Frames(14);
  EXPECT_FALSE(started);
  h.Frames(6);
  EXPECT_TRUE(started);
  EXPECT_NEAR(o.position().y, 4.0f, 0.01f) << "halfway from where it was when it started";
}

TEST_F(Tweens, KillStopsWithoutCompletingByTargetOrAll) {
  auto& a = h.world().CreateObject("a");
  auto& b = h.world().CreateObject("b");
  int completions = 0;
  tw().Move(a, {10, 0, 0}, 1.0f).SetEase(engine::Ease::Linear).OnComplete([&] { ++completions; });
  tw().Scale(b, {2, 2, 2}, 1.0f).OnComplete([&] { ++completions; });
  h.Frames(10);
  EXPECT_EQ(tw().Kill(&a), 1);
  const float stoppedAt = a.position().x;
  h.Frames(100);
  EXPECT_FLOAT_EQ(a.position().x, stoppedAt) << "a killed tween leaves the value where it was";
  EXPECT_EQ(completions, 1) << "only b completed";
  tw().Move(a, {20, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  tw().DelayedCall(0.5f, [&] { ++completions; });
  // Two are left to kill, the new move and the delayed call: b's tween ran out during the 100
  // frames above.
  EXPECT_EQ(tw().KillAll(false), 2);
  h.Frames(100);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEnd) {
  auto& o = h.world().CreateObject("o");
  int completed = 0;
  tw().Move(o, {3, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  h.Frame();
  // With true the tween takes its end value and runs its completion, although one frame of 100 has
  // passed.
  tw().Kill(&o, true);
  EXPECT_FLOAT_EQ(o.position().x, 3.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, DelayedCallCountsRealTimeScaledTweensStandStill) {
  auto& o = h.world().CreateObject("o");
  bool called = false;
  tw().Move(o, {1, 0, 0}, 0.1f).SetEase(engine::Ease::Linear);
  tw().DelayedCall(0.3f, [&] { called = true; });
  // Stops scaled time. The delayed call still comes due after 30 frames, while the move stays at 0
  // until the scale is back at 1.
  h.engine().time().timeScale = 0.0f;
  h.Frames(31);
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(o.position().x, 0.0f);
  h.engine().time().timeScale = 1.0f;
  h.Frames(11);
  EXPECT_FLOAT_EQ(o.position().x, 1.0f);
}

TEST_F(Tweens, OpacityAndInterfacePositionAndAxisMask) {
  auto& ui = h.world().CreateObject("ui");
  auto& group = ui.AddComponent<engine::CanvasGroup>();
  auto& rect = ui.AddComponent<engine::RectTransform>();
  group.alpha = 0.0f;
  rect.anchoredPosition = {5, 3840};
  tw().Fade(group, 1.0f, 0.2f);
  tw().AnchorPos(rect, {0, 0}, 0.5f, engine::AxisY);
  h.Frames(60);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 5.0f) << "x was not tweened";
}

TEST_F(Tweens, CompletionActionMayStartTheNextTweenOnTheSameTarget) {
  auto& o = h.world().CreateObject("o");
  int steps = 0;
  // A std::function because the action passes itself on by name. It and steps are captured by
  // reference and must outlive the tweens. The moves go to 1, 2 and 3, and the third completion
  // starts no more.
  std::function<void()> step = [&] {
    ++steps;
    if (steps < 3) tw().Move(o, {static_cast<float>(steps + 1), 0, 0}, 0.05f).OnComplete(step);
  };
  tw().Move(o, {1, 0, 0}, 0.05f).OnComplete(step);
  h.Frames(40);
  EXPECT_EQ(steps, 3);
  EXPECT_FLOAT_EQ(o.position().x, 3.0f);
}

TEST_F(Tweens, RemovedObjectsTakeTheirTweensWithThem) {
  auto& o = h.world().CreateObject("o");
  bool completed = false;
  tw().Scale(o, {0, 0, 0}, 0.3f).OnComplete([&] { completed = true; });
  // A delayed call has no target of its own; SetLink ties it to the object so that it goes when
  // the object does.
  tw().DelayedCall(0.1f, [&] { completed = true; }).SetLink(o);
  h.world().Destroy(o);
  h.Frames(50);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tw().ActiveCount(), 0);
}

TEST(Eases, EndPointsAndShapes) {
  using engine::Ease;
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack, Ease::OutBack,
                 Ease::OutBounce, Ease::InBounce, Ease::InOutSine, Ease::OutCubic}) {
    EXPECT_FLOAT_EQ(engine::Evaluate(e, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(engine::Evaluate(e, 1.0f), 1.0f);
  }
  EXPECT_LT(engine::Evaluate(Ease::InBack, 0.2f), 0.0f) << "back-in pulls back first";
  // 0.5 squared.
  EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InQuad, 0.5f), 0.25f);
  // The usual bounce curve begins as 7.5625 * t * t, which reaches 1 at t = 1 / 2.75 because 2.75
  // squared is 7.5625.
  EXPECT_NEAR(engine::Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5) << "first bounce touches down";
}

}  // namespace
