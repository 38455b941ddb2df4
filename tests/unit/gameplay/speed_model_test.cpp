// The speed rules as a pure model over the game data: start speeds, the steps each score
// takes, and the rules' edges, without a scene.
#include "gameplay/speed_model.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/global_vars.hpp"
#include "startup/game_data.hpp"

using game::Difficulties;
using game::GlobalVars;
namespace sm = game::speed_model;

namespace {

using Edit = std::function<void(GlobalVars&)>;

// The game's embedded game-data file, then the case's own changes.
std::unique_ptr<GlobalVars> Data(const Edit& edit = nullptr) {
  auto g = std::make_unique<GlobalVars>();
  EXPECT_TRUE(game::GameData::Apply(game::GameData::Embedded(), *g));
  if (edit) edit(*g);
  return g;
}

// Plays points 1..maxScore; the score at which each rule other than a plain count acted.
struct Played {
  std::vector<std::pair<int, float>> steps;    // Step and Reapply: score -> speed
  std::vector<std::pair<int, int>> reapplied;  // score -> entry
  int usedUpAt = 0;                            // first point counted by the colour rule
  int noMilestoneAt = 0;                       // first point that found no milestone entry
};
Played Play(const GlobalVars& g, Difficulties d, bool past20, int maxScore) {
  Played p;
  sm::State s;
  for (int score = 1; score <= maxScore; ++score) {
    const sm::Outcome o = sm::OnPoint(g, d, past20, s);
    EXPECT_EQ(s.scoreCount, score);
    switch (o.rule) {
      case sm::Rule::Step: p.steps.push_back({score, o.speed}); break;
      case sm::Rule::Reapply:
        p.steps.push_back({score, o.speed});
        p.reapplied.push_back({score, o.index});
        break;
      case sm::Rule::TableUsedUp:
        if (!p.usedUpAt) p.usedUpAt = score;
        break;
      case sm::Rule::NoMilestone:
        if (!p.noMilestoneAt) p.noMilestoneAt = score;
        break;
      case sm::Rule::None: break;
    }
  }
  return p;
}

struct Progression {
  const char* name;
  Difficulties difficulty;
  int best;
  float start;
  std::vector<std::pair<int, float>> steps;
};

// Score reached -> seconds per block with the embedded game data.
const Progression kDefaults[] = {
    {"Easy",
     Difficulties::Easy,
     0,
     0.38f,
     {{3, 0.36f},
      {10, 0.34f},
      {20, 0.31f},
      {30, 0.27f},
      {40, 0.24f},
      {50, 0.22f},
      {75, 0.20f},
      {100, 0.18f},
      {300, 0.16f}}},
    // Easy reads no best: a high Normal best changes nothing.
    {"Easy, Normal best 25",
     Difficulties::Easy,
     25,
     0.38f,
     {{3, 0.36f},
      {10, 0.34f},
      {20, 0.31f},
      {30, 0.27f},
      {40, 0.24f},
      {50, 0.22f},
      {75, 0.20f},
      {100, 0.18f},
      {300, 0.16f}}},
    {"Normal, best 9",
     Difficulties::Normal,
     9,
     0.34f,
     {{3, 0.32f},
      {10, 0.30f},
      {20, 0.27f},
      {30, 0.23f},
      {40, 0.20f},
      {50, 0.18f},
      {75, 0.16f},
      {100, 0.14f},
      {300, 0.13f}}},
    // The step at 3 keeps the speed a best of 10 started at.
    {"Normal, best 10",
     Difficulties::Normal,
     10,
     0.32f,
     {{3, 0.32f},
      {10, 0.30f},
      {20, 0.27f},
      {30, 0.23f},
      {40, 0.20f},
      {50, 0.18f},
      {75, 0.16f},
      {100, 0.14f},
      {300, 0.13f}}},
    {"Normal, best 19",
     Difficulties::Normal,
     19,
     0.32f,
     {{3, 0.32f},
      {10, 0.30f},
      {20, 0.27f},
      {30, 0.23f},
      {40, 0.20f},
      {50, 0.18f},
      {75, 0.16f},
      {100, 0.14f},
      {300, 0.13f}}},
    {"Normal, best 20",
     Difficulties::Normal,
     20,
     0.34f,
     {{10, 0.32f}, {20, 0.30f}, {30, 0.27f}, {40, 0.24f}, {50, 0.22f}, {70, 0.20f}, {100, 0.18f}, {300, 0.16f}}},
    {"Extreme", Difficulties::Extreme, 0, 0.17f, {{25, 0.16f}, {50, 0.14f}, {75, 0.12f}}},
};

TEST(SpeedModel, DefaultDataStartsAndStepsEachCaseAtItsMilestones) {
  const auto data = Data();
  const GlobalVars& g = *data;
  for (const Progression& c : kDefaults) {
    SCOPED_TRACE(c.name);
    const bool past20 = sm::ScorePast20(g, c.best);
    const sm::Start start = sm::StartSpeed(g, c.difficulty, c.best, past20);
    ASSERT_NE(start.speed, nullptr);
    EXPECT_FLOAT_EQ(*start.speed, c.start);
    const Played p = Play(g, c.difficulty, past20, 400);
    ASSERT_EQ(p.steps.size(), c.steps.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(p.steps[i].first, c.steps[i].first) << "step " << i + 1;
      EXPECT_FLOAT_EQ(p.steps[i].second, c.steps[i].second) << "step " << i + 1;
    }
    EXPECT_TRUE(p.reapplied.empty()) << "the start checks never act on the default data";
    // Every point after the last step goes to the colour count.
    EXPECT_EQ(p.usedUpAt, c.steps.back().first + 1);
    EXPECT_EQ(p.noMilestoneAt, 0);
  }
}

// The tables each run reads, by difficulty and by whether the best has reached the threshold.
TEST(SpeedModel, EachDifficultyReadsItsOwnTables) {
  const auto data = Data();
  const GlobalVars& g = *data;
  struct Case {
    Difficulties d;
    bool past20;
    const char* speeds;
    const char* milestones;
    const std::vector<float>* table;
  } cases[] = {
      {Difficulties::Easy, false, "EasySpeeds", "EasySpeedMilestones", &g.EasySpeeds},
      {Difficulties::Easy, true, "EasySpeeds", "EasySpeedMilestones", &g.EasySpeeds},
      {Difficulties::Normal, false, "Speeds", "SpeedMilestones", &g.Speeds},
      {Difficulties::Normal, true, "Speeds20", "Speed20Milestones", &g.Speeds20},
      {Difficulties::Extreme, false, "ExtremeSpeeds", "ExtremeSpeedMilestones", &g.ExtremeSpeeds},
      {Difficulties::Extreme, true, "ExtremeSpeeds", "ExtremeSpeedMilestones", &g.ExtremeSpeeds},
      // A value outside the three is played as Normal.
      {static_cast<Difficulties>(7), false, "Speeds", "SpeedMilestones", &g.Speeds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.speeds) + (c.past20 ? ", past 20" : ""));
    const sm::Tables t = sm::TablesFor(g, c.d, c.past20);
    EXPECT_STREQ(t.speedsName, c.speeds);
    EXPECT_STREQ(t.milestonesName, c.milestones);
    EXPECT_EQ(t.speeds, c.table);
  }
  EXPECT_FALSE(sm::ScorePast20(g, g.NewSpeedsThreshold - 1));
  EXPECT_TRUE(sm::ScorePast20(g, g.NewSpeedsThreshold));
}

// Start speeds at the edges of the data: empty or short tables.
TEST(SpeedModel, StartSpeedFallsBackOrNamesWhatIsMissing) {
  struct Case {
    const char* name;
    Edit edit;
    Difficulties d;
    int best;
    std::optional<float> speed;
    const char* missingTable;
    int missingEntry;
  } cases[] = {
      {"no Speeds20: the fastest Speeds entry", [](GlobalVars& g) { g.Speeds20.clear(); }, Difficulties::Normal, 20,
       0.13f, nullptr, 0},
      {"no Speeds20 and no Speeds",
       [](GlobalVars& g) {
         g.Speeds20.clear();
         g.Speeds.clear();
       },
       Difficulties::Normal, 20, std::nullopt, "Speeds", 0},
      {"best 10 with one Speeds entry", [](GlobalVars& g) { g.Speeds = {0.5f}; }, Difficulties::Normal, 10,
       std::nullopt, "Speeds", 1},
      {"best 9 with one Speeds entry", [](GlobalVars& g) { g.Speeds = {0.5f}; }, Difficulties::Normal, 9, 0.5f, nullptr,
       0},
      {"empty EasySpeeds", [](GlobalVars& g) { g.EasySpeeds.clear(); }, Difficulties::Easy, 0, std::nullopt,
       "EasySpeeds", 0},
      {"empty ExtremeSpeeds", [](GlobalVars& g) { g.ExtremeSpeeds.clear(); }, Difficulties::Extreme, 30, std::nullopt,
       "ExtremeSpeeds", 0},
      // Only Normal starts faster with a best.
      {"Extreme with a best of 15", nullptr, Difficulties::Extreme, 15, 0.17f, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data = Data(c.edit);
    const GlobalVars& g = *data;
    const sm::Start s = sm::StartSpeed(g, c.d, c.best, sm::ScorePast20(g, c.best));
    if (c.speed) {
      ASSERT_NE(s.speed, nullptr);
      EXPECT_FLOAT_EQ(*s.speed, *c.speed);
      EXPECT_EQ(s.missingTable, nullptr);
    } else {
      EXPECT_EQ(s.speed, nullptr);
      EXPECT_STREQ(s.missingTable, c.missingTable);
      EXPECT_EQ(s.missingEntry, c.missingEntry);
    }
  }
}

// The start checks and the ends of the tables, with data made to reach them.
TEST(SpeedModel, StartChecksAndTableEndsActOnlyWhereTheDataLetsThem) {
  struct Case {
    const char* name;
    Edit edit;
    Difficulties d;
    bool past20;
    int maxScore;
    std::vector<std::pair<int, float>> steps;
    std::vector<std::pair<int, int>> reapplied;
    int usedUpAt;
    int noMilestoneAt;
  } cases[] = {
      // A first milestone past the threshold: the start check takes the first step at 10, and
      // the next step waits for the milestone after it.
      {"Normal start check",
       [](GlobalVars& g) {
         g.Speeds = {0.4f, 0.3f, 0.2f};
         g.SpeedMilestones = {0, 15, 30};
       },
       Difficulties::Normal,
       false,
       40,
       {{10, 0.3f}, {30, 0.2f}},
       {},
       31,
       0},
      // On the tables of a high best there is no start check: the milestone decides.
      {"Normal past 20, no start check",
       [](GlobalVars& g) {
         g.Speeds20 = {0.4f, 0.3f};
         g.Speed20Milestones = {0, 15};
       },
       Difficulties::Normal,
       true,
       20,
       {{15, 0.3f}},
       {},
       16,
       0},
      // Easy and Extreme take the speed in force again at 11 points when no step came first.
      {"Easy reapplies at 11",
       [](GlobalVars& g) {
         g.StartingScoreThreshold = 1;
         g.EasySpeeds = {0.5f, 0.4f};
         g.EasySpeedMilestones = {0, 30};
       },
       Difficulties::Easy,
       false,
       40,
       {{11, 0.5f}, {30, 0.4f}},
       {{11, 0}},
       31,
       0},
      {"Extreme reapplies at 11",
       [](GlobalVars& g) {
         g.StartingScoreThreshold = 1;
         g.ExtremeSpeeds = {0.2f, 0.1f};
         g.ExtremeSpeedMilestones = {0, 12};
       },
       Difficulties::Extreme,
       false,
       20,
       {{11, 0.2f}, {12, 0.1f}},
       {{11, 0}},
       13,
       0},
      // A step before 11 settles the check: nothing is taken again.
      {"Easy step before 11 settles it",
       [](GlobalVars& g) {
         g.StartingScoreThreshold = 1;
         g.EasySpeeds = {0.5f, 0.4f, 0.3f};
         g.EasySpeedMilestones = {0, 5, 30};
       },
       Difficulties::Easy,
       false,
       40,
       {{5, 0.4f}, {30, 0.3f}},
       {},
       31,
       0},
      // Milestones shorter than speeds: the speed in force stays, the point says so.
      {"short milestone table",
       [](GlobalVars& g) {
         g.ExtremeSpeeds = {0.2f, 0.1f, 0.05f};
         g.ExtremeSpeedMilestones = {0, 4};
       },
       Difficulties::Extreme,
       false,
       10,
       {{4, 0.1f}},
       {},
       0,
       5},
      // A table of one entry is used up from the first point.
      {"one-entry table",
       [](GlobalVars& g) {
         g.EasySpeeds = {0.5f};
         g.EasySpeedMilestones = {0};
       },
       Difficulties::Easy,
       false,
       3,
       {},
       {},
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data = Data(c.edit);
    const GlobalVars& g = *data;
    const Played p = Play(g, c.d, c.past20, c.maxScore);
    ASSERT_EQ(p.steps.size(), c.steps.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(p.steps[i].first, c.steps[i].first) << "step " << i + 1;
      EXPECT_FLOAT_EQ(p.steps[i].second, c.steps[i].second) << "step " << i + 1;
    }
    EXPECT_EQ(p.reapplied, c.reapplied);
    EXPECT_EQ(p.usedUpAt, c.usedUpAt);
    EXPECT_EQ(p.noMilestoneAt, c.noMilestoneAt);
  }
}

// The content tool skips ahead to the next score that can act: that must find every step
// that playing point by point finds.
TEST(SpeedModel, SkippingToTheNextScoreThatActsMissesNoStep) {
  const Edit startCheck = [](GlobalVars& g) {
    g.Speeds = {0.4f, 0.3f, 0.2f};
    g.SpeedMilestones = {0, 15, 30};
  };
  const Edit reapply = [](GlobalVars& g) {
    g.StartingScoreThreshold = 1;
    g.EasySpeeds = {0.5f, 0.4f};
    g.EasySpeedMilestones = {0, 30};
  };
  struct Case {
    const char* name;
    Edit edit;
    Difficulties d;
    bool past20;
  } cases[] = {{"Easy", nullptr, Difficulties::Easy, false},
               {"Normal", nullptr, Difficulties::Normal, false},
               {"Normal past 20", nullptr, Difficulties::Normal, true},
               {"Extreme", nullptr, Difficulties::Extreme, false},
               {"Normal start check", startCheck, Difficulties::Normal, false},
               {"Easy reapply", reapply, Difficulties::Easy, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data = Data(c.edit);
    const GlobalVars& g = *data;
    const Played all = Play(g, c.d, c.past20, 400);
    std::vector<std::pair<int, float>> skipped;
    sm::State s;
    for (;;) {
      const int next = sm::NextScoreThatActs(g, c.d, c.past20, s);
      ASSERT_GT(next, s.scoreCount);
      if (next > 400) break;
      s.scoreCount = next - 1;
      const sm::Outcome o = sm::OnPoint(g, c.d, c.past20, s);
      if (o.rule == sm::Rule::TableUsedUp) break;
      if (o.rule == sm::Rule::Step || o.rule == sm::Rule::Reapply) skipped.push_back({s.scoreCount, o.speed});
    }
    EXPECT_EQ(skipped, all.steps);
  }
}

}  // namespace
