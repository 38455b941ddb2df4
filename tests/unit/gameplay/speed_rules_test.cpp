// Speed progression on the real game scene: every score written through the run
// controller's `point`, as a passed gate writes it.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/text.hpp"
#include "startup/game_data.hpp"
#include "support/game_fixture.hpp"
#include "util/util.hpp"

using namespace gameplay_test;
using game::Difficulties;

namespace {

// Score reached -> seconds per block, and the start speed, with the game-data defaults.
struct Progression {
  const char* name;
  Difficulties difficulty;
  // Put in the store as BEST_SCORE before launch. For Normal it picks both the start speed and the
  // tables; the Easy and Extreme rows leave it at 0.
  int bestNormal;
  // Kept as a double because the readout's number is compared as one; the controller's own field
  // is compared after a cast to float.
  double start;
  // In rising order of score. Entry 0 of a speed table is the start speed, so the first pair here
  // is readout index 1, the second index 2, and so on.
  std::vector<std::pair<int, double>> steps;
};

const std::vector<Progression>& DefaultProgressions() {
  static const std::vector<Progression> table = {
      {"Easy",
       Difficulties::Easy,
       0,
       0.38,
       {{3, 0.36}, {10, 0.34}, {20, 0.31}, {30, 0.27}, {40, 0.24}, {50, 0.22}, {75, 0.20}, {100, 0.18}, {300, 0.16}}},
      {"Normal, best below 10",
       Difficulties::Normal,
       9,
       0.34,
       {{3, 0.32}, {10, 0.30}, {20, 0.27}, {30, 0.23}, {40, 0.20}, {50, 0.18}, {75, 0.16}, {100, 0.14}, {300, 0.13}}},
      {"Normal, best 10 to 19",
       Difficulties::Normal,
       10,
       0.32,
       {{3, 0.32}, {10, 0.30}, {20, 0.27}, {30, 0.23}, {40, 0.20}, {50, 0.18}, {75, 0.16}, {100, 0.14}, {300, 0.13}}},
      {"Normal, best 19",
       Difficulties::Normal,
       19,
       0.32,
       {{3, 0.32}, {10, 0.30}, {20, 0.27}, {30, 0.23}, {40, 0.20}, {50, 0.18}, {75, 0.16}, {100, 0.14}, {300, 0.13}}},
      {"Normal, best 20 or more",
       Difficulties::Normal,
       20,
       0.34,
       {{10, 0.32}, {20, 0.30}, {30, 0.27}, {40, 0.24}, {50, 0.22}, {70, 0.20}, {100, 0.18}, {300, 0.16}}},
      {"Extreme", Difficulties::Extreme, 0, 0.17, {{25, 0.16}, {50, 0.14}, {75, 0.12}}},
  };
  return table;
}

// A launch with a stored Normal best, then a run started from the menu.
struct SpeedRun {
  // The order matters. The best has to be stored and the recorders running before the launch, so
  // that the run sees the best and the readout written as it starts is already in the trace for
  // the tests to read.
  explicit SpeedRun(Difficulties d, int bestNormal, const std::function<void(game::GlobalVars&)>& data = nullptr) {
    f.h.engine().store().SetInt("BEST_SCORE", bestNormal);
    f.RecordTrace();
    f.RecordWarnings();
    f.Launch(data);
    f.StartRun(d);
  }
  // Asked of the fixture at each call instead of being kept, because a game over loads the scene
  // again and later calls must reach the new controller.
  game::GameManager& gm() { return *f.gm(); }
  // Scores v = from..to one by one; returns score -> speed for every readout written.
  std::map<int, nlohmann::ordered_json> Score(int from, int to) {
    // Holds the whole trace line of each readout, with its index and value. A score that wrote no
    // readout gets no key, so count(score) tells whether a step came there; if one point wrote
    // two, the later one stays.
    std::map<int, nlohmann::ordered_json> out;
    for (int v = from; v <= to; ++v) {
      // Marks the end of the trace before the point, so that only lines this point adds are
      // credited to it.
      const std::size_t before = f.trace.lines.size();
      gm().point(v);
      for (std::size_t i = before; i < f.trace.lines.size(); ++i)
        if (f.trace.lines[i]["kind"] == "speed") out[v] = f.trace.lines[i];
    }
    return out;
  }
  GameFixture f;
};

// Scoring runs to 320, past the last milestone at 300, and the number of readouts must equal the
// number of steps. Together with the lookup of each score, that rules out a step anywhere else.
TEST(SpeedProgression, TheFiveCasesStepExactlyAtTheirMilestones) {
  for (const Progression& p : DefaultProgressions()) {
    SCOPED_TRACE(p.name);
    SpeedRun run(p.difficulty, p.bestNormal);
    EXPECT_FLOAT_EQ(run.gm().timeToMoveOnOneBlock, static_cast<float>(p.start));
    const auto reset = run.f.trace.Of("speed").back();
    EXPECT_EQ(reset["index"], 0);
    // A float 0.38 widened to double is about 0.379999995 and would fail here, so the readout has
    // to carry the short decimal itself.
    EXPECT_DOUBLE_EQ(reset["value"].get<double>(), p.start) << "the readout's number";
    const auto readouts = run.Score(1, 320);
    ASSERT_EQ(readouts.size(), p.steps.size());
    int k = 0;
    for (const auto& [score, speed] : p.steps) {
      ++k;
      ASSERT_TRUE(readouts.count(score)) << "a step at " << score;
      EXPECT_EQ(readouts.at(score)["index"], k);
      EXPECT_DOUBLE_EQ(readouts.at(score)["value"].get<double>(), speed);
    }
    EXPECT_FLOAT_EQ(run.gm().timeToMoveOnOneBlock, static_cast<float>(p.steps.back().second)) << "the last speed stays";
  }
}

// Two steps, at 3 and 10, take Normal from 0.34 through 0.32 to 0.30. The text drops the trailing
// zero and shows 0.3.
TEST(SpeedProgression, ReadoutTextShowsIndexAndShortestSpeed) {
  SpeedRun run(Difficulties::Normal, 0);
  EXPECT_EQ(run.gm().SpeedText->text, "index: 0 speed: 0.34");
  run.Score(1, 10);
  EXPECT_EQ(run.gm().SpeedText->text, "index: 2 speed: 0.3");
  EXPECT_EQ(run.f.trace.Of("speed").back()["value"], 0.3);
}

TEST(SpeedProgression, TutorialOverlayIsHiddenAtTheFifthPoint) {
  SpeedRun run(Difficulties::Normal, 0);
  ASSERT_TRUE(run.gm().TutorialImage->activeSelf());
  run.Score(1, 4);
  EXPECT_TRUE(run.gm().TutorialImage->activeSelf());
  run.Score(5, 5);
  EXPECT_FALSE(run.gm().TutorialImage->activeSelf());
}

// The tables are chosen when a run starts. Reaching 20 here still gives 0.27 from Speeds, where
// Speeds20 would give 0.30; only the run after the reload reads the best that the game over
// stored.
TEST(SpeedProgression, ABestOfTwentySetThisRunSwitchesTheNextRunToSpeeds20) {
  SpeedRun run(Difficulties::Normal, 0);
  const auto first = run.Score(1, 20);
  ASSERT_TRUE(first.count(3)) << "this run finishes on Speeds: a step at 3";
  EXPECT_NEAR(first.at(20)["value"].get<double>(), 0.27, 1e-9);
  run.gm().DOGameOver();
  EXPECT_EQ(game::Util::GetBestScore(), 20);
  ASSERT_TRUE(run.f.RunUntil([&] { return run.f.sceneLoads() >= 2; }, 300));
  run.f.h.Frame();
  run.f.StartRun(Difficulties::Normal);
  EXPECT_TRUE(run.gm().ScorePast20);
  const auto next = run.Score(1, 12);
  EXPECT_FALSE(next.count(3)) << "Speeds20 has no step at 3";
  ASSERT_TRUE(next.count(10));
  // The two tables differ at this score as well: Speeds steps to 0.30 at 10, Speeds20 to 0.32.
  EXPECT_NEAR(next.at(10)["value"].get<double>(), 0.32, 1e-9);
}

TEST(SpeedProgression, StartChecksFireOnlyWithDataThatLetsThem) {
  struct Case {
    const char* name;
    Difficulties d;
    std::function<void(game::GlobalVars&)> data;
    int score;     // where the start check acts
    int index;     // readout index written there
    float speed;   // speed after it
    int nextStep;  // the milestone step after it
  };
  const Case cases[] = {
      // Normal: the first milestone lies beyond the threshold, so the threshold takes step 1.
      {"Normal", Difficulties::Normal,
       [](game::GlobalVars& g) { g.SpeedMilestones = {0, 15, 20, 30, 40, 50, 75, 100, 300, 400}; }, 10, 1, 0.32f, 20},
      // Easy: a threshold of 1 lets the check re-apply the speed in force at score 11.
      {"Easy", Difficulties::Easy,
       [](game::GlobalVars& g) {
         g.StartingScoreThreshold = 1;
         g.EasySpeedMilestones = {0, 20, 30, 40, 50, 60, 75, 100, 300, 400};
       },
       11, 0, 0.38f, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeedRun run(c.d, 0, c.data);
    // For Normal the threshold takes step 1 at 10, so the milestone at 15 is passed over and step
    // 2 comes at 20. For Easy the check at 11 writes entry 0 again, and 20 is the first real step.
    // Either way there are exactly two readouts.
    const auto readouts = run.Score(1, c.nextStep);
    ASSERT_TRUE(readouts.count(c.score));
    EXPECT_EQ(readouts.at(c.score)["index"], c.index);
    // The expected speed is a float widened to double, a few billionths off the readout's decimal,
    // hence the tolerance.
    EXPECT_NEAR(readouts.at(c.score)["value"].get<double>(), c.speed, 1e-7);
    EXPECT_TRUE(readouts.count(c.nextStep)) << "the milestones go on after it";
    EXPECT_EQ(readouts.size(), 2u);
    EXPECT_TRUE(run.gm().CheckedStartSpeed);
  }
}

TEST(SpeedProgression, ColourStepsThenAColourChangeEveryFiftyPoints) {
  // With 8 colours, steps 1 to 7 use up the colours. Steps 8 and 9, at 100 and 300, each add one
  // to the count, so it needs 48 more points to reach 50 and the first change falls at 348.
  struct Case {
    std::size_t paletteSize;
    int colourAfterSteps;  // Normal has nine steps, the last at 300
    int firstChangeAt;     // the colour count's first change after the last step
  };
  // With n colours the first n - 1 steps move the road on; later steps count towards the
  // next change, so it comes that many points earlier.
  const Case cases[] = {{12, 9, 350}, {10, 9, 350}, {8, 7, 348}, {3, 2, 343}, {1, 0, 341}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paletteSize << " colours");
    SpeedRun run(Difficulties::Normal, 0);
    game::GameManager& gm = run.gm();
    // The palette is swapped after the run has started but before any point is scored. The colours
    // differ in red, so a comparison can tell one index from another.
    gm.RoadColors.clear();
    for (std::size_t i = 0; i < c.paletteSize; ++i)
      gm.RoadColors.push_back(engine::Color(0.1f * static_cast<float>(i), 0.5f, 0.5f));
    std::vector<int> indexAtStep;
    for (int v = 1; v <= 300; ++v) {
      // A step shows as a change of speedIndex across one point; the colour index is noted right
      // after it.
      const int before = gm.speedIndex;
      gm.point(v);
      if (gm.speedIndex != before) indexAtStep.push_back(gm.colorIndex);
    }
    ASSERT_EQ(indexAtStep.size(), 9u);
    for (std::size_t k = 0; k < indexAtStep.size(); ++k)
      EXPECT_EQ(indexAtStep[k], std::min<int>(static_cast<int>(k) + 1, static_cast<int>(c.paletteSize) - 1))
          << "step " << k + 1;
    EXPECT_EQ(gm.colorIndex, c.colourAfterSteps);
    // With a single colour no step has moved the road on, so the material is not compared with the
    // swapped palette.
    if (c.colourAfterSteps > 0) {
      EXPECT_EQ(gm.roadMaterial->GetColor("roadColor"), gm.RoadColors[static_cast<std::size_t>(c.colourAfterSteps)]);
    }
    // The colour count: every point adds one; reaching PostIncrement moves the road on.
    std::vector<int> changes;
    int colour = gm.colorIndex;
    for (int v = 301; v <= c.firstChangeAt + 100; ++v) {
      // Blanked before every point, so a match below proves that this very point painted the road.
      // With one colour the index wraps onto itself and would not show a change.
      gm.roadMaterial->SetColor("roadColor", engine::Color(0, 0, 0, 0));
      gm.point(v);
      // The count is back at 0 only on the point that completes it; on the other points the index
      // must stay put.
      if (gm.PostSpeedCount == 0) {
        changes.push_back(v);
        EXPECT_EQ(gm.colorIndex, (colour + 1) % static_cast<int>(c.paletteSize));
        colour = gm.colorIndex;
        EXPECT_EQ(gm.roadMaterial->GetColor("roadColor"), gm.RoadColors[static_cast<std::size_t>(colour)]);
      } else {
        EXPECT_EQ(gm.colorIndex, colour);
      }
    }
    EXPECT_EQ(changes, (std::vector<int>{c.firstChangeAt, c.firstChangeAt + 50, c.firstChangeAt + 100}));
    // Three changes were seen. From index 9, 12 colours end on 0 and 10 colours on 2.
    EXPECT_EQ(colour, (c.colourAfterSteps + 3) % static_cast<int>(c.paletteSize)) << "wrapping to the first colour";
  }
}

TEST(SpeedProgression, NewBlocksTakeTheRoadColourInForce) {
  SpeedRun run(Difficulties::Normal, 0);
  run.Score(1, 3);  // first step: road colour 1
  ASSERT_EQ(run.gm().colorIndex, 1);
  auto* block = run.gm().InstantiateCube(100, 100);
  EXPECT_EQ(block->Cube0->sharedMaterial->color(), run.gm().RoadColors[1]);
  // Compares the pointers: the colour is equal, but the material is another object, so a block
  // does not share the road's.
  EXPECT_NE(block->Cube0->sharedMaterial, run.gm().roadMaterial) << "the block's own material";
}

TEST(SpeedProgression, ShortOrEmptyTablesKeepTheSpeedInForceWithOneWarning) {
  struct Case {
    const char* name;
    Difficulties d;
    int best;
    std::function<void(game::GlobalVars&)> data;
    // A negative value is a marker, since the speed in force is known only once the scene has
    // launched.
    float expectedStart;  // < 0: the speed in force before the run started
    // Counted over the launch, the menu and all 320 points, so a gap met again at each point may
    // still warn only once.
    int warnings;
  };
  const Case cases[] = {
      {"Easy without speeds", Difficulties::Easy, 0, [](game::GlobalVars& g) { g.EasySpeeds.clear(); }, -1, 1},
      {"Extreme without milestones", Difficulties::Extreme, 0,
       [](game::GlobalVars& g) { g.ExtremeSpeedMilestones.clear(); }, 0.17f, 1},
      {"Normal with three milestones", Difficulties::Normal, 0,
       [](game::GlobalVars& g) {
         g.SpeedMilestones = {0, 3, 10};
       },
       0.34f, 1},
      {"Normal, best 15, one speed", Difficulties::Normal, 15, [](game::GlobalVars& g) { g.Speeds = {0.5f}; }, -1, 1},
      {"Normal, best 25, no Speeds20: the last Speeds entry", Difficulties::Normal, 25,
       [](game::GlobalVars& g) { g.Speeds20.clear(); }, 0.13f, 0},
      {"Normal, best 25, no tables at all", Difficulties::Normal, 25,
       [](game::GlobalVars& g) {
         g.Speeds20.clear();
         g.Speeds.clear();
       },
       -1, 1},
      {"a game-data file without any list", Difficulties::Extreme, 0,
       [](game::GlobalVars& g) { ASSERT_TRUE(game::GameData::Apply("{}", g)); }, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is used directly here, not through SpeedRun, because the speed has to be read
    // between the launch and the start of the run.
    GameFixture f;
    f.h.engine().store().SetInt("BEST_SCORE", c.best);
    f.RecordWarnings();
    f.Launch([&](game::GlobalVars& g) {
      c.data(g);
      g.Difficulty = c.d;  // the menu's pace uses the same tables
    });
    const float inForce = f.gm()->timeToMoveOnOneBlock;
    f.StartRun(c.d);
    EXPECT_FLOAT_EQ(f.gm()->timeToMoveOnOneBlock, c.expectedStart < 0 ? inForce : c.expectedStart);
    const float started = f.gm()->timeToMoveOnOneBlock;
    for (int v = 1; v <= 320; ++v) f.gm()->point(v);
    EXPECT_EQ(static_cast<int>(f.warnings.size()), c.warnings) << (f.warnings.empty() ? "" : f.warnings[0]);
    EXPECT_GT(f.gm()->timeToMoveOnOneBlock, 0.0f);
    // Only the cases with no start speed must end where they began. Normal with three milestones
    // also warns, but it still steps at 3 and 10 before its table runs short.
    if (c.warnings > 0 && c.expectedStart < 0) {
      EXPECT_FLOAT_EQ(f.gm()->timeToMoveOnOneBlock, started);
    }
    // The run goes on at that speed.
    f.h.Frames(10);
  }
}

}  // namespace
