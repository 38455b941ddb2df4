// A frame the game asks to have soon (the loading, one step a frame) starts early and moves the
// game on, but is drawn at most once a period, and always when it brings a new scene; a frame
// that is not hurried is drawn as before.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/world.hpp"

namespace {

// A platform with a real clock's hurry: a hurried frame comes a millisecond after the last.
class CountingPlatform : public engine::HeadlessPlatform {
 public:
  double BeginFrame(double targetFrameTime, bool hurried) override {
    return HeadlessPlatform::BeginFrame(hurried ? 0.001 : targetFrameTime, hurried);
  }
  void Render(engine::World&) override {
    ++drawn;
    // A long frame, as the first one is where the GL driver builds its programs.
    if (drawn == 1 && firstRenderMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(firstRenderMs));
  }
  void SkipRender() override { ++skipped; }
  int drawn = 0, skipped = 0;
  int firstRenderMs = 0;
};

class Hurrier : public engine::Component {
 public:
  void Update() override {
    if (on) engine::Engine::Current().time().hurry = true;
  }
  bool on = true;
};

class HurriedFrames : public ::testing::Test {
 protected:
  HurriedFrames() {
    engine_.scenes().Register(
        "first", [this](engine::World& w) { hurrier_ = &w.CreateObject("hurrier").AddComponent<Hurrier>(); });
    engine_.scenes().Register("second", [](engine::World& w) { w.CreateObject("other"); });
    engine_.scenes().RequestLoad(0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame();
  }

  CountingPlatform platform_;
  engine::Engine engine_{platform_, nullptr};
  Hurrier* hurrier_ = nullptr;
};

TEST_F(HurriedFrames, RunAMillisecondApartAndAreDrawnOncePerPeriod) {
  Frames(1);  // builds the first scene, drawn
  ASSERT_NE(hurrier_, nullptr);
  EXPECT_EQ(platform_.drawn, 1);
  const double start = engine_.time().unscaledTime;
  Frames(100);
  EXPECT_NEAR(engine_.time().unscaledTime - start, 0.100, 1e-9) << "a millisecond a frame";
  // 100 ms at a 60 Hz period: six frames drawn, the rest only moved the game on.
  EXPECT_EQ(platform_.drawn + platform_.skipped, 101);
  EXPECT_EQ(platform_.drawn, 1 + 6);
}

// The period runs from when a picture was shown: after a first frame that took 30 ms to draw,
// the loading's next steps are not drawn until a period after its end (30 + 16.7 ms, i.e. at the
// 46th hurried frame a millisecond apart), where counting from its start drew the 17th at once.
TEST_F(HurriedFrames, AfterALongFrameTheNextIsDrawnAPeriodAfterItsEnd) {
  platform_.firstRenderMs = 30;
  Frames(1);
  ASSERT_EQ(platform_.drawn, 1);
  int frames = 0;
  while (platform_.drawn == 1 && frames < 5000) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(platform_.drawn, 2);
  EXPECT_GE(frames, 45) << "drawn within a period of the long frame's end";
}

TEST_F(HurriedFrames, ANewSceneIsDrawnAtOnceAndUnhurriedFramesAreAllDrawn) {
  Frames(2);
  const int drawnBefore = platform_.drawn;
  engine_.scenes().RequestLoad(1);
  Frames(1);  // hurried (the first scene asked), and it brings the second scene
  EXPECT_EQ(platform_.drawn, drawnBefore + 1);
  // Nobody hurries now: every frame is a whole period and drawn.
  const double start = engine_.time().unscaledTime;
  Frames(5);
  EXPECT_EQ(platform_.drawn, drawnBefore + 6);
  EXPECT_NEAR(engine_.time().unscaledTime - start, 5.0 / 60.0, 1e-9);
}

TEST_F(HurriedFrames, AFrameIsHurriedOnlyWhenTheFrameBeforeAsked) {
  Frames(1);
  hurrier_->on = false;
  Frames(1);  // this frame was asked for by the first: hurried, but it asks for none
  const double start = engine_.time().unscaledTime;
  Frames(3);
  EXPECT_NEAR(engine_.time().unscaledTime - start, 3.0 / 60.0, 1e-9);
  EXPECT_FALSE(engine_.time().hurry) << "cleared as each frame begins";
}

}  // namespace
