// The camera keeps the gates ahead in view, held upright or sideways, on the real game scene.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/block_prefab.hpp"
#include "scenes/camera_rig.hpp"
#include "support/game_fixture.hpp"

using namespace gameplay_test;

namespace {

struct ViewCase {
  const char* name;
  engine::Vec2 display;
  game::Difficulties difficulty;
};

// How far out of the view's middle a gate reaches, as a share of the half view (1 = the edge).
float GateReach(const game::CubeElement& gate, const engine::Camera& cam, float aspect) {
  using namespace game::block_look;
  const engine::Vec3 c = gate.gameObject().position();
  const engine::Vec3 centre = cam.gameObject().position();
  const float halfH = cam.orthographicSize, halfW = halfH * aspect;
  float reach = 0.0f;
  auto box = [&](engine::Vec3 half, float bottom, float top) {
    for (float dx : {-half.x, half.x})
      for (float dz : {-half.z, half.z})
        for (float dy : {bottom, top}) {
          const engine::Vec2 v = game::camera_rig::ToView(c + engine::Vec3(dx, dy, dz) - centre);
          reach = std::max({reach, std::fabs(v.x) / halfW, std::fabs(v.y) / halfH});
        }
  };
  // The block's first unit (its pillar melts away below) and its panel, whichever way the
  // panel faces.
  box(engine::Vec3(0.5f), -0.5f, 0.5f);
  const float across = kPanelWidth * 0.5f, along = kPanelThickness * 0.5f;
  const float bottom = kPanelCentreY - kPanelHeight * 0.5f, top = kPanelCentreY + kPanelHeight * 0.5f;
  box(engine::Vec3(across, 0.0f, along), bottom, top);
  box(engine::Vec3(along, 0.0f, across), bottom, top);
  return reach;
}

TEST(CameraView, TheGatesAheadStayInViewUprightAndSideways) {
  const ViewCase cases[] = {
      {"phone upright 9:16", {1080, 1920}, game::Difficulties::Easy},
      {"phone upright 9:16, Extreme", {1080, 1920}, game::Difficulties::Extreme},
      {"tall phone 9:19.5", {1080, 2340}, game::Difficulties::Normal},
      {"landscape 16:9", {1920, 1080}, game::Difficulties::Easy},
      {"tablet 3:4", {1536, 2048}, game::Difficulties::Normal},
      {"square", {1000, 1000}, game::Difficulties::Normal},
  };
  int framesWithTwoGates = 0;
  for (const ViewCase& vc : cases) {
    float worst = 0.0f, worstBlock = 0.0f;
    int maxAhead = 0;
    int gatesSeen = 0, framesWithTwo = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << vc.name << ", seed " << seed);
      GameFixture f(seed);
      f.h.platform().displaySize = vc.display;
      game::AutoplayConfig::enabled = true;
      game::AutoplayConfig::difficulty = vc.difficulty;
      game::AutoplayConfig::tutorialDelay = seed % 2 ? 6.0f : 0.0f;  // with the road laid full, or not
      f.Launch();
      const float aspect = vc.display.x / vc.display.y;
      for (int frame = 0; frame < 100 * 60; ++frame) {
        f.h.Frame();
        if (!f.gm()->running()) continue;
        const engine::Camera* cam = f.camera();
        int ahead = 0;
        for (auto* b : f.gm()->nextTargets) {
          // An open gate that has landed (a new block drops in from above the view's edge).
          if (!b->IsOpenGate() || b->gameObject().localScale().x < 1.0f || b->gameObject().position().y > -1.0f + 1e-4f)
            continue;
          ++ahead;
          ++gatesSeen;
          const float reach = GateReach(*b, *cam, aspect);
          worst = std::max(worst, reach);
          ASSERT_LE(reach, 1.0f) << "a gate " << ahead << " ahead is cut off";
        }
        if (ahead >= 2) ++framesWithTwo;
        for (auto* b : f.gm()->nextTargets) {
          if (b->gameObject().localScale().x < 1.0f || b->gameObject().position().y > -1.0f + 1e-4f) continue;
          worstBlock = std::max(worstBlock, GateReach(*b, *cam, aspect));
        }
        maxAhead = std::max(maxAhead, static_cast<int>(f.gm()->nextTargets.size()));
      }
    }
    EXPECT_GT(gatesSeen, 1000) << vc.name;
    framesWithTwoGates += framesWithTwo;
    RecordProperty(vc.name, std::to_string(worst));
    std::printf(
        "%s: orthographic size %.2f; farthest gate at %.0f%% of the half view, farthest block %.0f%%, "
        "up to %d blocks ahead\n",
        vc.name, game::camera_rig::OrthoSizeFor(vc.display.x / vc.display.y), worst * 100.0f, worstBlock * 100.0f,
        maxAhead);
  }
  // The block limit keeps the road short: two unjudged gates ahead at once are rare, and then
  // both were in view.
  EXPECT_GT(framesWithTwoGates, 0);
}

TEST(CameraView, TheFigureIsInTheMiddleAndTheSizeFitsTheAspect) {
  struct Case {
    engine::Vec2 display;
    float size;
  };
  for (const Case c : {Case{{1080, 1920}, game::camera_rig::kHalfWidthNeeded * 16.0f / 9.0f},
                       Case{{1920, 1080}, game::camera_rig::kHalfHeightNeeded}}) {
    GameFixture f;
    f.h.platform().displaySize = c.display;
    f.Launch();
    EXPECT_NEAR(f.camera()->orthographicSize, c.size, 1e-4f);
    const engine::Vec2 v =
        game::camera_rig::ToView(f.player()->gameObject().position() - f.camera()->gameObject().position());
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f) << "so the game-over zoom closes in on the figure";
  }
}

TEST(CameraView, TurningTheDisplayRefitsTheViewButLeavesTheGameOverZoomAlone) {
  GameFixture f;
  f.h.platform().displaySize = {1080, 1920};
  f.Launch();
  f.StartRunning();
  f.h.Seconds(2.0);
  const float upright = game::camera_rig::OrthoSizeFor(1080.0f / 1920.0f);
  EXPECT_NEAR(f.camera()->orthographicSize, upright, 1e-4f);
  f.h.platform().displaySize = {1920, 1080};  // the window resized, the tablet turned
  f.h.Frame();
  EXPECT_NEAR(f.camera()->orthographicSize, game::camera_rig::OrthoSizeFor(1920.0f / 1080.0f), 1e-4f);
  f.h.platform().displaySize = {1080, 1920};
  f.h.Frame();
  EXPECT_NEAR(f.camera()->orthographicSize, upright, 1e-4f);

  f.RecordTrace();
  f.gm()->DOGameOver();
  f.h.Seconds(0.2);
  f.h.platform().displaySize = {1920, 1080};
  f.h.Seconds(0.2);
  EXPECT_GE(f.camera()->orthographicSize, 0.9f * upright - 1e-4f) << "still shaking about the upright size";
  float last = 0.0f;
  for (int frame = 0; frame < 400 && f.trace.Of("scene").empty(); ++frame) {
    last = f.camera()->orthographicSize;
    f.h.Frame();
  }
  ASSERT_FALSE(f.trace.Of("scene").empty()) << "the scene reloads after the zoom";
  EXPECT_NEAR(last, 0.009f * upright, 1e-4f) << "the zoom ends where it would have";
}

}  // namespace
