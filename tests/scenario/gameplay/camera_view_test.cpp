// The camera keeps the gates ahead in view, held upright or sideways, on the real game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gameplay/presentation/reduce_motion.hpp"
#include "scenes/block_prefab.hpp"
#include "scenes/camera_fit.hpp"
#include "scenes/camera_rig.hpp"
#include "scenes/figure_prefab.hpp"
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

// The figure stands low in the view with the road it runs up above it, and large: at least
// about 8 % of the display's short side, held upright or sideways.
TEST(CameraView, TheFigureIsLowInTheViewAndLarge) {
  struct Case {
    engine::Vec2 display;
  };
  for (const Case c : {Case{{540, 960}}, Case{{1080, 1920}}, Case{{1280, 720}}, Case{{800, 900}}, Case{{1920, 1080}}}) {
    SCOPED_TRACE(testing::Message() << c.display.x << "x" << c.display.y);
    GameFixture f(3);
    f.h.platform().displaySize = c.display;
    f.Launch();
    f.StartRunning();
    const float aspect = c.display.x / c.display.y;
    const float base = game::camera_rig::OrthoSizeFor(aspect);
    for (int frame = 0; frame < 20 * 60 && !f.gm()->gameOver(); ++frame) {
      f.h.Frame();
      const engine::Camera* cam = f.camera();
      const float size = cam->ViewSize();
      ASSERT_GE(size, base - 1e-3f);
      ASSERT_LE(size, base * game::camera_rig::kMostZoomOut + 1e-3f);
      // The figure's share of the short side, in pixels of the display.
      const float pxPerUnit = c.display.y / (2.0f * size);
      const float shortSide = std::min(c.display.x, c.display.y);
      ASSERT_GE(2.0f * game::figure_look::kSphereRadius * pxPerUnit,
                0.08f * shortSide / game::camera_rig::kMostZoomOut);
      const engine::Vec2 v =
          game::camera_rig::ToView(f.player()->gameObject().position() - cam->gameObject().position());
      const float fromBottom = (v.y + size) / (2.0f * size);
      ASSERT_GE(fromBottom, game::camera_rig::kFigureLowest - 0.02f);
      ASSERT_LE(fromBottom, game::camera_rig::kFigureHighest + 0.02f);
      ASSERT_LE(std::fabs(v.x), size * aspect * (1.0f - 2.0f * game::camera_rig::kFigureSide) + 1e-3f);
    }
    EXPECT_NEAR(2.0f * base * std::min(aspect, 1.0f), game::camera_rig::kShortSide, 1e-4f);
  }
}

TEST(CameraView, TurningTheDisplayRefitsTheViewButLeavesTheGameOverZoomAlone) {
  GameFixture f;
  f.h.platform().displaySize = {1080, 1920};
  f.Launch();
  f.StartRunning();
  f.h.Seconds(2.0);
  const float upright = game::camera_rig::OrthoSizeFor(1080.0f / 1920.0f);
  const float sideways = game::camera_rig::OrthoSizeFor(1920.0f / 1080.0f);
  const float widest = game::camera_rig::kMostZoomOut;
  auto within = [&](float base) {
    const float s = f.camera()->orthographicSize;
    return s >= base - 1e-4f && s <= base * widest + 1e-4f;
  };
  EXPECT_TRUE(within(upright)) << f.camera()->orthographicSize;
  f.h.platform().displaySize = {1920, 1080};  // the window resized, the tablet turned
  f.h.Frame();
  EXPECT_TRUE(within(sideways)) << "refitted at once: " << f.camera()->orthographicSize;
  f.h.platform().displaySize = {1080, 1920};
  f.h.Frame();
  EXPECT_TRUE(within(upright)) << f.camera()->orthographicSize;

  f.RecordTrace();
  const float before = f.camera()->orthographicSize;
  f.gm()->DOGameOver();
  f.h.Seconds(0.2);
  f.h.platform().displaySize = {1920, 1080};
  f.h.Seconds(0.2);
  EXPECT_GE(f.camera()->orthographicSize, 0.9f * before - 1e-4f) << "still shaking about the upright size";
  float last = 0.0f;
  for (int frame = 0; frame < 400 && f.trace.Of("scene").empty(); ++frame) {
    last = f.camera()->orthographicSize;
    f.h.Frame();
  }
  ASSERT_FALSE(f.trace.Of("scene").empty()) << "the scene reloads after the zoom";
  EXPECT_NEAR(last, 0.009f * before, 1e-4f) << "the zoom ends where it would have";
}

// The game-over zoom closes in on the figure and the gate it met but never so far that either
// fills the view: every frame from the wrong gate to the reload both stay whole in the drawn
// view, and the camera stands well back from both. Many roads, upright and sideways.
TEST(CameraView, TheGameOverZoomStopsShortOfTheFigureAndTheGate) {
  struct Case {
    engine::Vec2 display;
    bool reduceMotion;
  };
  int runs = 0;
  for (const Case c :
       {Case{{540, 960}, false}, Case{{1920, 1080}, false}, Case{{1024, 1024}, false}, Case{{800, 900}, true}}) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(testing::Message() << c.display.x << "x" << c.display.y << ", seed " << seed);
      game::ReduceMotion::on = c.reduceMotion;
      GameFixture f(seed);
      f.RecordTrace();
      f.h.platform().displaySize = c.display;
      game::AutoplayConfig::enabled = true;
      game::AutoplayConfig::difficulty = seed % 2 ? game::Difficulties::Extreme : game::Difficulties::Normal;
      f.Launch();
      const int missAfter = static_cast<int>(seed % 4);
      ASSERT_TRUE(f.RunUntil([&] { return f.gm()->point() >= missAfter && f.gm()->running(); }, 100 * 60));
      game::AutoplayConfig::forceMissNext = true;
      ASSERT_TRUE(f.RunUntil([&] { return f.gm()->gameOver(); }, 60 * 60));
      game::AutoplayConfig::enabled = false;
      const game::CubeElement* gate = f.gm()->failedGate();
      ASSERT_NE(gate, nullptr);
      const float aspect = c.display.x / c.display.y;
      const float startSize = f.camera()->orthographicSize;
      float closest = 1e9f;
      const int loads = f.sceneLoads();
      for (int frame = 0; frame < 400 && f.sceneLoads() == loads; ++frame) {
        f.h.Frame();
        if (f.sceneLoads() != loads) break;
        const engine::Camera* cam = f.camera();
        const engine::Vec3 eye = cam->gameObject().position();
        const float halfH = cam->ViewSize(), halfW = halfH * aspect;
        closest = std::min(closest, halfH);
        const engine::Vec3 p = f.player()->gameObject().position();
        const engine::Vec3 anchor(p.x, 0.0f, p.z);
        // Both boxes, seen from the view's centre (its shake and roll are a few percent).
        engine::Vec2 lo, hi, gLo, gHi;
        game::CameraFit::FigureBox(lo, hi);
        game::CameraFit::GateBox(*gate, anchor, gLo, gHi);
        lo = glm::min(lo, gLo);
        hi = glm::max(hi, gHi);
        const engine::Vec2 centre = game::camera_rig::ToView(eye - anchor);
        ASSERT_LE(hi.x - centre.x, halfW * 0.9f) << "frame " << frame;
        ASSERT_LE(centre.x - lo.x, halfW * 0.9f) << "frame " << frame;
        ASSERT_LE(hi.y - centre.y, halfH * 0.9f) << "frame " << frame;
        ASSERT_LE(centre.y - lo.y, halfH * 0.9f) << "frame " << frame;
        // The eye itself stands far back along the view from both.
        const engine::Vec3 forward = game::camera_rig::Forward();
        ASSERT_GT(glm::dot(p - eye, forward), game::camera_rig::kDistance * 0.5f);
        ASSERT_GT(glm::dot(gate->gameObject().position() - eye, forward), game::camera_rig::kDistance * 0.5f);
      }
      ASSERT_NE(f.sceneLoads(), loads) << "the run still ends in the reload";
      if (c.reduceMotion)
        EXPECT_NEAR(closest, startSize, 1e-3f) << "no zoom with Reduce motion";
      else
        EXPECT_LT(closest, startSize * 0.6f) << "the zoom still closes in";
      ++runs;
    }
  }
  game::ReduceMotion::on = false;
  EXPECT_EQ(runs, 32);
}

}  // namespace

// The framing's box of a gate takes two corners a view axis instead of all of them: the same
// floats, bit for bit, as every corner of the block and both ways of its panel give, on the
// gates and figure positions of real runs (and a few made-up places far off).
TEST(CameraView, AGateBoxIsTheSameFloatsAsEveryCornerGives) {
  using namespace game::block_look;
  const auto everyCorner = [](const game::CubeElement& gate, engine::Vec3 from, engine::Vec2& lo, engine::Vec2& hi) {
    const engine::Vec3 c = gate.gameObject().position();
    const engine::Vec3 base(c.x, -1.0f, c.z);
    lo = engine::Vec2(1e9f);
    hi = engine::Vec2(-1e9f);
    const auto grow = [&](engine::Vec3 p) {
      const engine::Vec2 v = game::camera_rig::ToView(p);
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    };
    const float across = kPanelWidth * 0.5f, along = kPanelThickness * 0.5f;
    const float bottom = kPanelCentreY - kPanelHeight * 0.5f, top = kPanelCentreY + kPanelHeight * 0.5f;
    for (float dx : {-0.5f, 0.5f})
      for (float dz : {-0.5f, 0.5f})
        for (float dy : {-0.5f, 0.5f}) grow(base + engine::Vec3(dx, dy, dz) - from);
    for (float a : {-across, across})
      for (float b : {-along, along})
        for (float dy : {bottom, top}) {
          grow(base + engine::Vec3(a, dy, b) - from);
          grow(base + engine::Vec3(b, dy, a) - from);
        }
  };
  const auto same = [](engine::Vec2 a, engine::Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  GameFixture f(3);
  game::AutoplayConfig::enabled = true;
  game::AutoplayConfig::difficulty = game::Difficulties::Extreme;
  f.Launch();
  const engine::Vec3 farOff[] = {{0, 0, 0}, {1e4f, 0, -3e4f}, {-0.1f, 0, 0.3f}, {123.456f, 0, 7.89e-3f}};
  int compared = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    f.h.Frame();
    if (!f.gm()->running()) continue;
    const engine::Vec3 p = f.player()->gameObject().position();
    for (auto* gate : f.gm()->nextTargets) {
      for (engine::Vec3 from : {engine::Vec3(p.x, 0.0f, p.z), farOff[frame % 4]}) {
        engine::Vec2 lo, hi, wantLo, wantHi;
        game::CameraFit::GateBox(*gate, from, lo, hi);
        everyCorner(*gate, from, wantLo, wantHi);
        ASSERT_TRUE(same(lo, wantLo) && same(hi, wantHi)) << "frame " << frame;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 2000);
}
