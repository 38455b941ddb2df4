// The road over many seeded runs of the real game scene, played by the autoplay bot: stretch
// lengths, gate placement and the block limit.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "support/game_fixture.hpp"

using namespace gameplay_test;

namespace {

struct PlacedBlock {
  int x, z;
  bool gate;
  float turn;  // the shown gate shape's rotation about the vertical, degrees
};

struct Stretch {
  bool depth;  // along z
  int length;
  std::vector<int> gates;  // indexes of gate blocks in the stretch
  std::vector<float> turns;
};

// Plays with the bot and notes every block the frame it appears, until `count` are placed.
std::vector<PlacedBlock> PlayRoad(std::uint64_t seed, std::size_t count, int* maxAlive) {
  GameFixture f(seed);
  game::AutoplayConfig::enabled = true;
  game::AutoplayConfig::difficulty = game::Difficulties::Normal;
  f.Launch();
  std::vector<PlacedBlock> placed;
  std::set<std::pair<int, int>> seen;
  *maxAlive = 0;
  for (int frame = 0; frame < 100 * 600 && placed.size() < count; ++frame) {
    const auto blocks = f.blocks();
    *maxAlive = std::max(*maxAlive, static_cast<int>(blocks.size()));
    for (auto* b : blocks) {
      const engine::Vec3 p = b->gameObject().position();
      const int x = static_cast<int>(std::lround(-p.x)), z = static_cast<int>(std::lround(-p.z));
      if (!seen.insert({x, z}).second) continue;
      PlacedBlock pb{x, z, b->IsOpenGate(), 0.0f};
      if (auto* r = b->currentRenderer(); r && pb.gate) pb.turn = r->gameObject().localEulerAngles().y;
      placed.push_back(pb);
    }
    EXPECT_FALSE(f.gm()->gameOver()) << "the bot plays without a miss";
    f.h.Frame();
  }
  // Blocks appear one at a time, in road order.
  return placed;
}

std::vector<Stretch> Stretches(const std::vector<PlacedBlock>& road) {
  // Each stretch starts where the road turns (entered one way, left the other).
  auto move = [&](std::size_t i) { return road[i + 1].z - road[i].z == 1 ? 'z' : 'x'; };
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 1; i + 1 < road.size(); ++i)
    if (move(i - 1) != move(i)) starts.push_back(i);
  std::vector<Stretch> out;
  for (std::size_t s = 0; s + 1 < starts.size(); ++s) {  // the last one may be unfinished
    Stretch st{move(starts[s]) == 'z', static_cast<int>(starts[s + 1] - starts[s]), {}, {}};
    for (std::size_t i = starts[s]; i < starts[s + 1]; ++i)
      if (road[i].gate) {
        st.gates.push_back(static_cast<int>(i - starts[s]));
        st.turns.push_back(road[i].turn);
      }
    out.push_back(st);
  }
  return out;
}

TEST(Road, StretchLengthsAndGatePlacementOverManySeededRoads) {
  std::map<int, int> depthLengths, widthLengths, depthGateAt, widthGateAt;
  int stretches = 0;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    int maxAlive = 0;
    const auto road = PlayRoad(seed, 140, &maxAlive);
    ASSERT_EQ(road.size(), 140u);
    EXPECT_LE(maxAlive, 11) << "never more than numMaxOfCubeInScene + 1 blocks";
    // From the origin, one cell on at a time along +x or +z of the grid.
    EXPECT_EQ(road[0].x, 0);
    EXPECT_EQ(road[0].z, 0);
    for (std::size_t i = 1; i < road.size(); ++i) {
      const int dx = road[i].x - road[i - 1].x, dz = road[i].z - road[i - 1].z;
      ASSERT_TRUE((dx == 1 && dz == 0) || (dx == 0 && dz == 1)) << "block " << i;
    }
    const auto list = Stretches(road);
    ASSERT_GE(list.size(), 8u);
    for (std::size_t s = 0; s < list.size(); ++s) {
      const Stretch& st = list[s];
      ++stretches;
      EXPECT_EQ(st.depth, s % 2 == 0) << "depth and width stretches alternate, depth first";
      if (s == 0) {
        EXPECT_TRUE(st.gates.empty()) << "the first stretch of a scene has no gate";
      } else {
        ASSERT_EQ(st.gates.size(), 1u) << "stretch " << s;
      }
      if (st.depth) {
        EXPECT_GE(st.length, 5);
        EXPECT_LE(st.length, 7);
        ++depthLengths[st.length];
      } else {
        EXPECT_GE(st.length, 6);
        EXPECT_LE(st.length, 10);
        ++widthLengths[st.length];
      }
      if (st.gates.empty()) continue;
      const int g = st.gates[0];
      EXPECT_GE(g, st.depth ? 1 : 2) << "never on a stretch's first block";
      EXPECT_LE(g, st.length - 4) << "at the fourth-from-last block at the latest";
      EXPECT_NEAR(st.turns[0], st.depth ? 90.0f : 0.0f, 1e-3f) << "depth gates turn a quarter";
      ++(st.depth ? depthGateAt : widthGateAt)[g];
    }
  }
  // Every length the draws allow turns up.
  for (int n = 5; n <= 7; ++n) EXPECT_GT(depthLengths[n], 0) << "depth length " << n;
  for (int n = 6; n <= 10; ++n) EXPECT_GT(widthLengths[n], 0) << "width length " << n;
  for (int g = 1; g <= 3; ++g) EXPECT_GT(depthGateAt[g], 0) << "depth gate at " << g;
  for (int g = 2; g <= 6; ++g) EXPECT_GT(widthGateAt[g], 0) << "width gate at " << g;
  EXPECT_GT(stretches, 200);
}

TEST(Road, TheBuilderWaitsAtElevenBlocksAndGoesOnWhenOneIsRemoved) {
  GameFixture f;
  f.Launch();
  f.h.Seconds(6.0);
  ASSERT_EQ(f.blocks().size(), 11u);
  const int z = f.gm()->z, x = f.gm()->x;
  f.h.Seconds(3.0);
  EXPECT_EQ(f.gm()->z + f.gm()->x, z + x) << "nothing placed while 11 are alive";
  // One block leaves: the builder lays the next within a frame or two.
  f.world().Destroy(f.blocks().back()->gameObject());
  f.h.Frames(3);
  EXPECT_EQ(f.blocks().size(), 11u);
  EXPECT_EQ(f.gm()->z + f.gm()->x, z + x + 1);
}

// The builder lays at the figure's pace, so the road ahead laid before the start is all the
// figure ever has: over a long run (up to the fastest speeds) it must not wear away.
TEST(Road, TheRoadAheadKeepsItsLengthOverALongRun) {
  for (const game::Difficulties d : {game::Difficulties::Normal, game::Difficulties::Extreme}) {
    SCOPED_TRACE(static_cast<int>(d));
    GameFixture f(5);
    game::AutoplayConfig::enabled = true;
    game::AutoplayConfig::difficulty = d;
    game::AutoplayConfig::tutorialDelay = 4.0f;  // the road laid full before the start
    f.Launch();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm()->running(); }, 100 * 60));
    std::size_t fewest = 99;
    for (int frame = 0; frame < 100 * 400; ++frame) {
      f.h.Frame();
      ASSERT_FALSE(f.gm()->gameOver());
      fewest = std::min(fewest, f.gm()->nextTargets.size());
    }
    EXPECT_GE(fewest, 6u) << "blocks ahead of the figure at the worst moment";
    EXPECT_GE(f.gm()->point(), d == game::Difficulties::Extreme ? 200 : 300) << "well into the last speed step";
  }
}

TEST(Road, AStepWithNoBlockAheadWaitsForOne) {
  GameFixture f;
  f.Launch();
  f.h.Seconds(0.1);
  game::GameManager& gm = *f.gm();
  // Hold the builder back and take the road away from under the figure.
  gm.numMaxOfCubeInScene = -1;
  for (auto* b : gm.nextTargets) f.world().Destroy(b->gameObject());
  gm.nextTargets.clear();
  gm.OnClickedStart();
  f.h.Seconds(1.1);
  gm.TutorialClick();
  f.h.Seconds(1.0);
  EXPECT_EQ(f.player()->gameObject().position(), engine::Vec3(0.0f)) << "waiting, not failing";
  EXPECT_TRUE(gm.nextTargets.empty());
  gm.numMaxOfCubeInScene = 10;
  ASSERT_TRUE(f.RunUntil([&] { return !gm.nextTargets.empty(); }, 200));
  f.h.Seconds(1.5);
  EXPECT_GT(glm::length(f.player()->gameObject().position()), 0.5f) << "moving again once a block is there";
}

}  // namespace
