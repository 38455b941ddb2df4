/*
 * Runs coroutines on a test engine with 10 ms frames and checks the frame on which each one
 * resumes. The helper routines push the current frame number into a vector owned by the test,
 * which therefore has to outlive them, and the fixture supplies the component they belong to. The
 * last test drives the clock alone, without an engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/engine_harness.hpp"

namespace {

struct Host : engine::Component {};

engine::Routine WaitScaled(double seconds, std::vector<int>* frames) {
  co_await engine::Wait(seconds);
  frames->push_back(engine::Engine::Current().time().frameCount);
}

engine::Routine WaitReal(double seconds, std::vector<int>* frames) {
  co_await engine::WaitRealtime(seconds);
  frames->push_back(engine::Engine::Current().time().frameCount);
}

engine::Routine Steps(std::vector<int>* frames) {
  frames->push_back(engine::Engine::Current().time().frameCount);
  co_await engine::NextFrame();
  frames->push_back(engine::Engine::Current().time().frameCount);
  co_await engine::NextFrame();
  frames->push_back(engine::Engine::Current().time().frameCount);
}

struct Pending {
  bool done = false;
  bool IsDone() const { return done; }
};

engine::Routine AwaitPending(const Pending* p, bool* resumed) {
  // Awaited through the pointer, so the routine sees done change after it has started.
  co_await *p;
  *resumed = true;
}

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    h.engine().time().targetFrameRate = 100;  // 10 ms frames
    host = &h.world().CreateObject("host").AddComponent<Host>();
  }
  testing_support::EngineHarness h{false};
  Host* host = nullptr;
};

TEST_F(Routines, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  std::vector<int> frames;
  host->StartCoroutine(Steps(&frames));
  ASSERT_EQ(frames.size(), 1u);
  // Frame 0: the first push happened inside StartCoroutine, before a frame was run.
  EXPECT_EQ(frames[0], 0);
  h.Frames(2);
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
}

TEST_F(Routines, ScaledWaitStandsStillAtTimeScaleZeroWhileRealWaitGoesOn) {
  std::vector<int> scaled, real;
  h.engine().time().timeScale = 0.0f;
  host->StartCoroutine(WaitScaled(0.1, &scaled));
  host->StartCoroutine(WaitReal(0.1, &real));
  h.Frames(50);
  EXPECT_TRUE(scaled.empty());
  ASSERT_EQ(real.size(), 1u);
  // 0.1 s in 10 ms steps is 10 frames. The scaled wait makes no progress until time moves again,
  // so it ends at 50 + 10 = 60.
  EXPECT_EQ(real[0], 10);
  h.engine().time().timeScale = 1.0f;
  h.Frames(10);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_EQ(scaled[0], 60);
}

TEST_F(Routines, ScaledWaitFollowsTheTimeScale) {
  std::vector<int> frames;
  h.engine().time().timeScale = 0.5f;
  host->StartCoroutine(WaitScaled(0.1, &frames));
  h.Frames(25);
  ASSERT_EQ(frames.size(), 1u);
  // At half speed a frame adds 5 ms, so 0.1 s takes 20 frames.
  EXPECT_EQ(frames[0], 20);
}

TEST_F(Routines, AwaitsAnAsynchronousResultPolledOncePerFrame) {
  Pending p;
  bool resumed = false;
  host->StartCoroutine(AwaitPending(&p, &resumed));
  h.Frames(3);
  EXPECT_FALSE(resumed);
  p.done = true;
  h.Frame();
  EXPECT_TRUE(resumed);
}

TEST_F(Routines, EndWithTheirOwnerAndCanBeStopped) {
  std::vector<int> frames;
  auto handle = host->StartCoroutine(WaitScaled(0.05, &frames));
  host->StopCoroutine(handle);
  h.Frames(10);
  EXPECT_TRUE(frames.empty());
  host->StartCoroutine(WaitScaled(0.05, &frames));
  // One and not two: the stopped routine is no longer counted.
  EXPECT_EQ(h.engine().routines().Count(), 1u);
  h.world().Destroy(host->gameObject());
  h.Frames(10);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(h.engine().routines().Count(), 0u);
}

TEST(GameClock, CapsTheStepAndScalesIt) {
  engine::GameClock c;
  c.maximumDeltaTime = 0.03f;
  c.timeScale = 2.0f;
  c.Advance(0.5);
  // The cap comes before the scale: 0.5 is cut to 0.03, then doubled to 0.06. The unscaled step
  // stays at 0.5.
  EXPECT_NEAR(c.deltaTime, 0.06, 1e-6);
  EXPECT_NEAR(c.unscaledDeltaTime, 0.5, 1e-9);
  EXPECT_EQ(c.frameCount, 1);
  c.targetFrameRate = 100;
  EXPECT_NEAR(c.TargetFrameTime(), 0.01, 1e-12);
}

}  // namespace
