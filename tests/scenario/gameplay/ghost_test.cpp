// The ghost of today's best run, on the real game scene driven frame by frame: a daily run that
// sets the day's best leaves its figure path, and the next go at the same road shows a
// translucent figure exactly where and as that run's figure was at the same moment; no ghost on
// another road, on another day or with the setting off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/daily_road.hpp"
#include "core/player_preferences.hpp"
#include "core/scene_values.hpp"
#include "gameplay/figure_path.hpp"
#include "gameplay/ghost.hpp"
#include "support/figure_samples.hpp"
#include "support/game_fixture.hpp"

using namespace gameplay_test;

namespace {

using Sample = testing_support::FigureSample;
using testing_support::Around;
using testing_support::Distance;

class GhostRuns : public ::testing::Test {
 protected:
  GhostRuns() : f(5) {}
  void SetUp() override {
    game::SceneValues::Set("DAILY_DATE", "2026-12-25");
    f.Launch();
  }

  // Plays today's road with the bot: it taps the tutorial after `wait` seconds and misses the
  // first gate after `score` points. Each frame of the run is handed to `frame`. Ends on the
  // results, the bot off.
  void PlayDaily(float wait, int score, const std::function<void()>& frame = nullptr) {
    game::AutoplayConfig::enabled = false;
    // From the main menu, or again from a daily run's results.
    const bool results = f.ui() && f.ui()->Screen(game::ScreenType::Results)->activeInHierarchy();
    ASSERT_TRUE(f.PressButton(results ? "ResultsPlay" : "Daily")) << "no DAILY button";
    ASSERT_TRUE(f.RunUntil([&] { return f.gm() && game::DailyRoad::active && f.gm()->RunClock() >= 0.0; }, 600))
        << "today's run did not start";
    game::AutoplayConfig::tutorialDelay = wait;
    game::AutoplayConfig::enabled = true;
    for (int i = 0; i < 60 * 300 && !f.gm()->gameOver(); ++i) {
      if (f.gm()->point() >= score) game::AutoplayConfig::forceMissNext = true;
      f.h.Frame();
      if (frame && !f.gm()->gameOver()) frame();
    }
    ASSERT_TRUE(f.gm()->gameOver()) << "the run did not end";
    game::AutoplayConfig::enabled = false;
    ASSERT_TRUE(
        f.RunUntil([&] { return f.ui() && f.ui()->Screen(game::ScreenType::Results)->activeInHierarchy(); }, 600))
        << "no results";
  }

  game::FigureGhost* ghost() const { return f.world().FindObjectOfType<game::FigureGhost>(); }

  GameFixture f;
};

TEST_F(GhostRuns, TheNextGoShowsTheBestRunWhereAndAsItsFigureWas) {
  // The best run: its figure, frame by frame on the run clock.
  std::vector<Sample> best;
  int bestScore = 0;
  PlayDaily(0.5f, 8, [&] {
    testing_support::TakeFigure(*f.gm(), best);
    bestScore = f.gm()->point();
  });
  ASSERT_GE(bestScore, 8);
  ASSERT_TRUE(game::DailyRoad::lastWasBest);

  // The next go, setting off a second later than the best did.
  int compared = 0, apart = 0, shownAfterEnd = 0, hiddenAfterFade = 0;
  const double lastBest = best.back().clock;
  std::shared_ptr<const game::FigurePath> path;
  bool wasLanded = false;
  PlayDaily(1.5f, 14, [&] {
    const game::GameManager* gm = f.gm();
    game::FigureGhost* g = ghost();
    ASSERT_NE(g, nullptr) << "today's road has no ghost";
    path = g->path();
    ASSERT_NE(path, nullptr) << "the best run left no path";
    // It shows from the frame after the landing (the landing comes after the frame's updates).
    const bool landed = wasLanded;
    wasLanded = gm->landed();
    if (!landed) {
      EXPECT_FALSE(g->shown()) << "the ghost shows before the landing";
      return;
    }
    const double c = gm->RunClock();
    Sample between{};
    if (const Sample* s = Around(best, c, between)) {
      EXPECT_TRUE(g->shown()) << "at " << c;
      // A frame's own place exactly; between frames, within what a frame's step cuts off a corner.
      EXPECT_LT(Distance(g->gameObject().position(), s->at), s == &between ? 0.05f : 0.02f) << "at " << c;
      if (static_cast<int>(s->shape) >= 0) {
        EXPECT_EQ(g->shape(), s->shape) << "at " << c;
      }
      ++compared;
      if (Distance(g->gameObject().position(), gm->player->gameObject().position()) > 1.0f) ++apart;
    } else if (c > lastBest + game::FigureGhost::kFadeSeconds + 0.05) {
      if (!g->shown()) ++hiddenAfterFade;
    } else if (c > lastBest + 0.05 && g->shown()) {
      ++shownAfterEnd;  // fading out where the best run ended
    }
  });
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->score, bestScore);
  EXPECT_EQ(path->day, *game::DailyRoad::DayOf("2026-12-25"));
  EXPECT_GT(compared, 600) << "the best run's whole path";
  EXPECT_GT(apart, 100) << "a second ahead, the ghost runs apart from the figure";
  EXPECT_GT(shownAfterEnd, 0) << "it fades out where the best run ended";
  EXPECT_GT(hiddenAfterFade, 0) << "and is gone after that";
  // A path keeps a point where the movement changes, not one a frame.
  EXPECT_LT(path->points.size(), best.size() / 3);
}

// Nothing to see: each row plays today's road once for a best, then makes one change and plays
// again (or plays a difficulty): the ghost is there only on the same road with the setting on.
TEST_F(GhostRuns, NoGhostOnAnotherRoadOrWithTheSettingOff) {
  enum class Then { SameRoad, SettingOff, NextDay, OtherGameData, Difficulty };
  const struct Row {
    const char* name;
    Then then;
    bool ghost;
  } rows[] = {
      {"the same road again", Then::SameRoad, true}, {"the setting switched off", Then::SettingOff, false},
      {"the next day's road", Then::NextDay, false}, {"the same day with other game data", Then::OtherGameData, false},
      {"a Normal run", Then::Difficulty, false},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::GhostBoard::Reset();
    game::PlayerPreferences::SetGhost(true);
    // A day of its own for each row, so each first run is that day's best.
    ++n;
    game::SceneValues::Set("DAILY_DATE", "2026-11-" + std::to_string(10 + 2 * n));
    PlayDaily(0.2f, 2);
    ASSERT_TRUE(game::DailyRoad::lastWasBest) << "the first run is the day's best";
    switch (row.then) {
      case Then::SameRoad: break;
      case Then::SettingOff:
        // From the results to the settings, as a player does: the row stores at once.
        ASSERT_TRUE(f.PressButton("ResultsClose"));
        ASSERT_TRUE(f.PressButton("Settings"));
        ASSERT_TRUE(f.PressButton("Ghost"));
        EXPECT_EQ(f.h.engine().store().GetInt("ghostOn", 1), 0);
        ASSERT_NE(f.ui()->Prefs.ghostOff, nullptr);
        EXPECT_TRUE(f.ui()->Prefs.ghostOff->activeSelf());
        EXPECT_FALSE(f.ui()->Prefs.ghostOn->activeSelf());
        ASSERT_TRUE(f.PressButton("SettingsClose"));
        break;
      case Then::NextDay: game::SceneValues::Set("DAILY_DATE", "2026-11-" + std::to_string(11 + 2 * n)); break;
      case Then::OtherGameData: {
        auto other = std::make_shared<game::FigurePath>(
            *game::GhostBoard::For(game::DailyRoad::day, game::SceneContent(*f.gm())));
        other->content = "another";
        other->score += 100;  // held in place of the real one
        game::GhostBoard::Offer(std::move(other));
        break;
      }
      case Then::Difficulty: break;
    }
    if (row.then == Then::Difficulty) {
      ASSERT_TRUE(f.PressButton("ResultsClose"));
      f.StartRun(game::Difficulties::Normal);
      EXPECT_EQ(ghost(), nullptr) << "a difficulty's road has no ghost";
      f.h.Seconds(3.0);
      EXPECT_EQ(ghost(), nullptr);
      // Back to the menu for the next row.
      game::AutoplayConfig::forceMissNext = true;
      game::AutoplayConfig::enabled = true;
      ASSERT_TRUE(f.RunUntil([&] { return f.gm()->gameOver(); }, 60 * 60));
      game::AutoplayConfig::enabled = false;
      ASSERT_TRUE(
          f.RunUntil([&] { return f.ui() && f.ui()->Screen(game::ScreenType::Results)->activeInHierarchy(); }, 600));
      continue;
    }
    int shown = 0;
    PlayDaily(0.2f, 3, [&] {
      ASSERT_NE(ghost(), nullptr);
      if (ghost()->shown()) ++shown;
    });
    EXPECT_EQ(shown > 0, row.ghost) << shown << " frames with a ghost";
    // The next row starts from the results of a daily run, with the setting on.
    game::PlayerPreferences::SetGhost(true);
  }
}

}  // namespace
