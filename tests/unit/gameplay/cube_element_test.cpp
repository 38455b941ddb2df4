// Gate blocks on the real game scene.
#include <gtest/gtest.h>

#include "engine/physics/trigger.hpp"
#include "support/game_fixture.hpp"

using namespace gameplay_test;
using game::SHAPE;

namespace {

// Takes gate blocks through their life in a launched game scene. InstantiateCube lays a plain
// block, ActivateWith makes it a gate, and DOShapeSelected closes the gate in the pass colour. A
// block leaves through DOAnimOut, or through RecycleCube, which keeps it for a later
// InstantiateCube. Animations advance with the fixture's frames, so the tests run Seconds before
// they look at a finished state. Shown gives the active gate shape, or null for a plain block, and
// fails the test if two are active at once.
engine::GameObject* Shown(const game::CubeElement& c) {
  engine::GameObject* shown = nullptr;
  for (auto* s : {c.SPHERE, c.RECTANGLE, c.TRIANGLE})
    if (s->activeSelf()) {
      EXPECT_EQ(shown, nullptr) << "one gate shape at most";
      shown = s;
    }
  return shown;
}

TEST(CubeElement, APlainBlockShowsNoShapeAndHasItsVolumeOff) {
  GameFixture f;
  f.Launch();
  auto* b = f.gm()->InstantiateCube(50, 50);
  EXPECT_EQ(Shown(*b), nullptr);
  EXPECT_FALSE(b->IsOpenGate());
  EXPECT_FALSE(b->triggerVolume()->enabled());
  for (auto* t : b->trace1) EXPECT_FALSE(t->activeSelf());
  for (auto* t : b->trace2) EXPECT_FALSE(t->activeSelf());
  // Cell (50, 50) lies at -50 on both x and z, and -1 is the height a block rests at. No frame has
  // run yet, so the entry animation has not lifted it.
  EXPECT_EQ(b->gameObject().position(), engine::Vec3(-50.0f, -1.0f, -50.0f));
}

TEST(CubeElement, TheRandomDrawPicksTheShapeAt33And66) {
  struct Case {
    float r;
    SHAPE shape;
  };
  // Each bound is tried just below and exactly on it. A bound belongs to the upper range: 32.999
  // is still a sphere, 33 is a rectangle, and 66 is a triangle.
  const Case cases[] = {{0.0f, SHAPE::SPHERE},       {32.999f, SHAPE::SPHERE}, {33.0f, SHAPE::RECTANGLE},
                        {65.999f, SHAPE::RECTANGLE}, {66.0f, SHAPE::TRIANGLE}, {99.999f, SHAPE::TRIANGLE}};
  GameFixture f;
  f.Launch();
  int cell = 100;
  for (const Case& c : cases) {
    auto* b = f.gm()->InstantiateCube(cell, cell);
    ++cell;
    // Starting from a wrong shape gives the check its force: if activation left the field alone,
    // the sphere case would still read TRIANGLE.
    b->shape = c.shape == SHAPE::SPHERE ? SHAPE::TRIANGLE : SHAPE::SPHERE;  // anything else
    b->ActivateWith(c.r);
    EXPECT_EQ(b->shape, c.shape) << c.r << ": the shown shape's marker wrote it";
    engine::GameObject* shown = Shown(*b);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<game::ShapeElement>()->shape, c.shape);
    EXPECT_TRUE(b->IsOpenGate());
    const engine::Color colour = b->currentMaterial()->color();
    // Any entry of shapeColors will do; the test does not fix which one a gate takes.
    EXPECT_NE(std::find(f.gm()->shapeColors.begin(), f.gm()->shapeColors.end(), colour), f.gm()->shapeColors.end());
  }
}

TEST(CubeElement, DepthGatesTurnAQuarterAboutTheVerticalKeepingTheOtherAngles) {
  GameFixture f;
  f.Launch();
  auto* b = f.gm()->InstantiateCube(60, 60);
  // The tilt of 10 degrees about x shows that the turn changes y alone. Code that set the angles
  // to (0, 90, 0) would pass for the other two shapes and fail here.
  b->TRIANGLE->SetLocalEulerAngles(engine::Vec3(10.0f, 0.0f, 0.0f));
  b->DORotateElement();
  for (auto* s : {b->SPHERE, b->RECTANGLE}) EXPECT_NEAR(s->localEulerAngles().y, 90.0f, 1e-3f);
  const engine::Vec3 e = b->TRIANGLE->localEulerAngles();
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);
  EXPECT_NEAR(e.y, 90.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST(CubeElement, ThePassColourGoesOnTheShownShapesOwnMaterialOnly) {
  GameFixture f;
  f.Launch();
  auto* a = f.gm()->InstantiateCube(70, 70);
  auto* b = f.gm()->InstantiateCube(71, 71);
  a->ActivateWith(10.0f);
  // The same draw shows the sphere on both blocks, so if they shared one material, the pass colour
  // given to a would appear on b as well.
  b->ActivateWith(10.0f);
  const engine::Color bColour = b->currentMaterial()->color();
  a->DOShapeSelected();
  EXPECT_EQ(a->currentMaterial()->color(), f.gm()->goodShapeColor);
  EXPECT_FALSE(a->IsOpenGate());
  EXPECT_EQ(b->currentMaterial()->color(), bColour);
  EXPECT_TRUE(b->IsOpenGate());
  // The template's other shapes keep the template's material.
  EXPECT_NE(a->RECTANGLE->GetComponent<engine::MeshRenderer>()->sharedMaterial, a->currentRenderer()->sharedMaterial);
}

TEST(CubeElement, BlocksDropAndGrowInThenShrinkAndSinkOut) {
  GameFixture f;
  f.Launch();
  auto* b = f.gm()->InstantiateCube(80, 80);
  f.h.Frame();  // its first frame: the entry animation starts from nothing, two units up
  engine::GameObject& o = b->gameObject();
  EXPECT_GT(o.localScale().x, 0.0f);
  EXPECT_LT(o.localScale().x, 0.2f);
  // The rest height is -1, so two units up is 1. After one frame the block has begun to fall but
  // is still above 0.5.
  EXPECT_GT(o.position().y, 0.5f);
  EXPECT_LT(o.position().y, 1.0f);
  f.h.Seconds(0.31);
  EXPECT_FLOAT_EQ(o.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(o.position().y, -1.0f);
  // The exit action runs once per finished tween: twice with scaling, once without.
  for (bool scale : {true, false}) {
    auto* c = f.gm()->InstantiateCube(scale ? 81 : 82, 80);
    f.h.Seconds(0.35);
    c->isScale = scale;
    int calls = 0;
    // The action holds a reference to calls, so both tweens have to finish while calls is in
    // scope. The 0.35 seconds below see to that.
    c->DOAnimOut([&calls] { ++calls; });
    f.h.Seconds(0.35);
    EXPECT_EQ(calls, scale ? 2 : 1);
    EXPECT_NEAR(c->gameObject().position().y, -3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c->gameObject().localScale().x, scale ? 0.0f : 1.0f);
  }
}

TEST(CubeElement, TheDelayedExitRemovesTheBlockOnce) {
  GameFixture f;
  f.Launch();
  auto* b = f.gm()->InstantiateCube(90, 90);
  // Compares addresses and never reads through b, so it can still be asked once the block has been
  // removed.
  auto alive = [&] {
    const auto all = f.blocks();
    return std::find(all.begin(), all.end(), b) != all.end();
  };
  f.h.Seconds(0.35);  // landed
  b->DOAnimOut(0.2f);
  // The delay is 0.2 seconds, so at 0.19 nothing has moved. The next 0.35 seconds bring the time
  // to 0.54, which leaves 0.34 for the exit animation.
  f.h.Seconds(0.19);
  EXPECT_TRUE(alive());
  EXPECT_FLOAT_EQ(b->gameObject().localScale().x, 1.0f) << "not leaving yet";
  const int counted = f.gm()->GetNumberOfCubeInTheScene();
  f.h.Seconds(0.35);
  EXPECT_FALSE(alive()) << "removed at the end of its exit animation";
  EXPECT_LE(f.gm()->GetNumberOfCubeInTheScene(), counted) << "and no longer counted";
}

}  // namespace

namespace {

// A passed block comes back as the next one laid, in the state a new block starts in, and
// animates in from above like one.
TEST(CubeElement, APassedBlockIsLaidAgainAsANewOne) {
  GameFixture f;
  f.Launch();
  auto* b = f.gm()->InstantiateCube(70, 70);
  f.h.Seconds(0.35);
  // The block is put out of its starting state in several ways, with a shape shown, the shapes
  // turned and a trace lit, so that the checks after it is laid again have something to find
  // undone.
  b->ActivateWith(10.0f);
  b->DORotateElement();
  for (auto* t : b->trace1) t->SetActive(true);
  const int counted = f.gm()->GetNumberOfCubeInTheScene();
  f.gm()->RecycleCube(*b);
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_EQ(f.gm()->GetNumberOfCubeInTheScene(), counted - 1) << "off the road, not counted";

  auto* again = f.gm()->InstantiateCube(71, 70);
  // The test stops here if another block came back, since the checks below are about what reuse
  // resets.
  ASSERT_EQ(again, b) << "taken from the pool, not built";
  EXPECT_EQ(f.gm()->GetNumberOfCubeInTheScene(), counted);
  EXPECT_TRUE(again->gameObject().activeInHierarchy());
  EXPECT_EQ(Shown(*again), nullptr);
  EXPECT_FALSE(again->triggerVolume()->enabled());
  for (auto* t : again->trace1) EXPECT_FALSE(t->activeSelf());
  for (auto* s : {again->SPHERE, again->RECTANGLE, again->TRIANGLE}) EXPECT_FLOAT_EQ(s->localEulerAngles().y, 0.0f);
  EXPECT_FLOAT_EQ(again->gameObject().localScale().x, 0.0f) << "grows in";
  EXPECT_GT(again->gameObject().position().y, -1.0f) << "drops in from above";
  f.h.Seconds(0.35);
  EXPECT_FLOAT_EQ(again->gameObject().localScale().x, 1.0f);
  EXPECT_NEAR(again->gameObject().position().x, -71.0f, 1e-5f);
  EXPECT_NEAR(again->gameObject().position().y, -1.0f, 1e-5f);
  // A draw of 50 gives the rectangle, while the block's first life had the sphere, so a shape left
  // over from then would show.
  again->ActivateWith(50.0f);
  EXPECT_EQ(Shown(*again), again->RECTANGLE) << "and it works as a gate again";
  EXPECT_TRUE(again->IsOpenGate());
}

}  // namespace
