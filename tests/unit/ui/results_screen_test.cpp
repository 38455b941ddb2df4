// The results screen after real runs: the banner every other time, the new-best badge, the
// boards and the main menu's labels, closing back to the menu.
#include <gtest/gtest.h>

#include "core/settings_keys.hpp"
#include "support/menu_fixture.hpp"
#include "ui/banner_controller.hpp"
#include "util/util.hpp"

using namespace menu_test;
using game::Difficulties;

namespace {

// A results banner the server sent, with its picture.
void OneResultsBanner(game::GlobalVars& g) {
  // The entry and its picture sit at the same index of two lists, so both get exactly one element.
  g.ResultsBannerList.resize(1);
  g.ResultsBannerList[0].bannerURL = "https://games.example.org/results";
  g.serverResultsImages = {std::make_shared<engine::Picture>()};
}

// Plays three runs and notes after each whether the banner was active and what the count was. The
// count goes up with each results screen and the banner shows when it is even.
TEST(ResultsScreen, TheBannerShowsOnEveryOtherResultsScreenAndTheCountIsSavedAtOnce) {
  MenuFixture f;
  f.Launch(OneResultsBanner);
  std::vector<bool> banner;
  std::vector<int> counts;
  for (int run = 0; run < 3; ++run) {
    // A new mark for each run, so the store lines read below belong to that run alone.
    const std::size_t from = f.Mark();
    f.PlayRun(Difficulties::Normal, run);
    ASSERT_TRUE(f.ScreenUp(game::ScreenType::Results));
    banner.push_back(f.ui()->ResultsBannerButton->gameObject().activeSelf());
    counts.push_back(f.h.engine().store().GetInt(game::keys::kBannerShowCount, 0));
    // The new count is written and saved before anything else of the results screen.
    std::vector<std::string> store;
    // Keeps each save and whatever is done to the banner count, in order; writes to other keys are
    // left out. The first "set" in the list is thus the new count, and the entry after it has to
    // be a save.
    for (const auto& l : f.Since(from, "store"))
      if (l["op"] == "save" || l["key"] == game::keys::kBannerShowCount) store.push_back(l["op"].get<std::string>());
    ASSERT_GE(store.size(), 2u);
    const auto set = std::find(store.begin(), store.end(), "set");
    ASSERT_NE(set, store.end());
    EXPECT_EQ(*(set + 1), "save");
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(banner, (std::vector<bool>{false, true, false}));
  // Opening the store again shows that the count was really written out and was not just held in
  // memory.
  f.h.engine().ReopenStore();
  EXPECT_EQ(f.h.engine().store().GetInt(game::keys::kBannerShowCount, 0), 3) << "on disk";
}

// Without a banner the card closes up: the buttons move into its place, the card ends below them.
TEST(ResultsScreen, TheCardClosesUpWhenNoBannerShows) {
  // The banner is due on the second results screen only, so two runs give the same card once
  // without it and once with it.
  MenuFixture f;
  f.Launch(OneResultsBanner);
  std::vector<float> playY, cardHeight;
  std::vector<bool> banner;
  for (int run = 0; run < 2; ++run) {
    f.PlayRun(Difficulties::Normal, 2 + run);
    ASSERT_TRUE(f.ScreenUp(game::ScreenType::Results));
    f.h.Frame();  // placed for the display
    banner.push_back(f.ui()->ResultsBannerButton->gameObject().activeSelf());
    // The position is read from the button's parent, since that is what moves when the card closes
    // up.
    playY.push_back(
        f.ui()->ResultsPlayButton->gameObject().parent()->GetComponent<engine::RectTransform>()->anchoredPosition.y);
    cardHeight.push_back(f.ui()
                             ->Screen(game::ScreenType::Results)
                             ->FindChild("ResultsCard")
                             ->GetComponent<engine::RectTransform>()
                             ->size.y);
  }
  // Fatal, because the comparisons below take index 0 as the screen without a banner and index 1
  // as the one with it.
  ASSERT_EQ(banner, (std::vector<bool>{false, true}));
  // A larger y is higher up, so without the banner the buttons sit more than 200 units higher, and
  // the card is shorter by more than 200 as well.
  EXPECT_GT(playY[0], playY[1] + 200.0f) << "up into the banner's place";
  EXPECT_LT(cardHeight[0], cardHeight[1] - 200.0f);
}

// Two runs bring the count to 2, which is a banner's turn. The launch supplied no banner, so the
// button has to stay hidden even then.
TEST(ResultsScreen, OnItsTurnABannerWithoutAPictureStaysHidden) {
  MenuFixture f;
  f.Launch();
  f.PlayRun(Difficulties::Normal, 1);
  f.PlayRun(Difficulties::Normal, 1);
  EXPECT_EQ(f.h.engine().store().GetInt(game::keys::kBannerShowCount, 0), 2);
  EXPECT_FALSE(f.ui()->ResultsBannerButton->gameObject().activeSelf());
}

// `previousBest` is stored before the run and `shownBest` is what the results should name
// afterwards. The line in `toBeat` asks for one more than the gap: a best of 7 and a score of 3
// give 7 - 3 + 1 = 5.
struct BadgeCase {
  const char* name;
  int previousBest;
  int score;
  bool badge;
  int shownBest;
  const char* toBeat;  // the line under the best; empty when hidden
};
class NewBestBadge : public testing::TestWithParam<BadgeCase> {};

TEST_P(NewBestBadge, ShowsWhenTheRunReachesTheBest) {
  const BadgeCase& c = GetParam();
  MenuFixture f;
  // The old best is put into the store from the launch's setup step, so the game starts with it.
  f.Launch([&](game::GlobalVars&) { f.h.engine().store().SetInt(game::keys::kBestScore, c.previousBest); });
  const std::size_t from = f.Mark();
  f.PlayRun(Difficulties::Normal, c.score);
  const game::UIController& ui = *f.ui();
  EXPECT_EQ(ui.ScoreText->text, "SCORE: " + std::to_string(c.score));
  EXPECT_EQ(ui.BestText->text, "BEST: " + std::to_string(c.shownBest));
  EXPECT_EQ(ui.NewScoreText->activeSelf(), c.badge);
  EXPECT_EQ(ui.BestTextHighlight->isPlaying(), c.badge);
  EXPECT_EQ(ui.ToBeatText->gameObject().activeSelf(), !c.badge);
  // Checked even when the line is hidden: with a new best its text must be empty too.
  EXPECT_EQ(ui.ToBeatText->text, c.toBeat);
  // A new best is celebrated with the reward sound; nothing else is.
  int rewards = 0;
  // The comparison adds 1 for each reward sound and 0 for any other, so a reward played twice
  // would fail as well.
  for (const auto& l : f.Since(from, "sfx")) rewards += l["clip"] == "FX_Reward";
  EXPECT_EQ(rewards, c.badge ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, NewBestBadge,
                         // A first run of 0 "reaching" a best of 0 is no record: no badge, no reward.
                         testing::Values(BadgeCase{"TieWithTheBest", 5, 5, true, 5, ""},
                                         BadgeCase{"ZeroWithNoBest", 0, 0, false, 0, "1 TO BEAT YOUR BEST"},
                                         BadgeCase{"Higher", 4, 6, true, 6, ""},
                                         BadgeCase{"Lower", 7, 3, false, 7, "5 TO BEAT YOUR BEST"}),
                         [](const testing::TestParamInfo<BadgeCase>& row) { return std::string(row.param.name); });

// The stored best of 9 belongs to Normal and must not appear for an unknown difficulty. Such a run
// is measured against 0 and leaves the three boards as they were.
TEST(ResultsScreen, ADifficultyOutsideTheThreeShowsBestZeroAndEntersNoBoard) {
  MenuFixture f;
  f.Launch([&](game::GlobalVars&) { f.h.engine().store().SetInt(game::keys::kBestScore, 9); });
  f.StartRunning(Difficulties::Normal);
  // Changed only once the run is going, because the menu's buttons start just the three known
  // difficulties.
  f.state().Difficulty = static_cast<Difficulties>(5);
  f.EndRun(2);
  ASSERT_TRUE(f.ScreenUp(game::ScreenType::Results));
  EXPECT_EQ(f.ui()->BestText->text, "BEST: 0");
  EXPECT_TRUE(f.ui()->NewScoreText->activeSelf()) << "2 reaches a best of 0";
  EXPECT_EQ(f.state().NormalScores, (std::array<int, 4>{}));
  EXPECT_EQ(f.state().EasyScores, (std::array<int, 4>{}));
  EXPECT_EQ(f.state().ExtremeScores, (std::array<int, 4>{}));
}

TEST(ResultsScreen, ARunEntersItsBoardAndTheMainMenuLabels) {
  MenuFixture f;
  f.Launch();
  f.PlayRun(Difficulties::Normal, 6);
  // A board holds four scores with the highest first, and free places are 0.
  EXPECT_EQ(f.state().NormalScores, (std::array<int, 4>{6, 0, 0, 0}));
  EXPECT_EQ(f.ui()->textBest->text, "BEST\n6");
  EXPECT_EQ(f.ui()->textExtremeBest->text, "BEST\n0") << "the Extreme best under the same caption";
  EXPECT_FALSE(f.ui()->textLast->gameObject().activeSelf());
  EXPECT_EQ(f.ui()->textLast->text, "LAST\n6") << "written though hidden";
  f.PlayRun(Difficulties::Extreme, 3);
  // The second Normal run beats the first, so it has to go in above the 6 and push it down.
  f.PlayRun(Difficulties::Normal, 8);
  EXPECT_EQ(f.ui()->textExtremeBest->text, "BEST\n3");
  ASSERT_TRUE(f.PressButton("ResultsClose"));
  ASSERT_TRUE(f.PressButton("Leaderboards"));
  ASSERT_TRUE(f.ScreenUp(game::ScreenType::Leaderboards));
  // Reads the labels in list order, so the comparisons check the ranking on the screen and not
  // just the scores in the state.
  auto texts = [](const std::vector<engine::Text*>& labels) {
    std::vector<std::string> out;
    for (const engine::Text* t : labels) out.push_back(t->text);
    return out;
  };
  EXPECT_EQ(texts(f.ui()->NormalScoreList), (std::vector<std::string>{"8", "6", "0", "0"}));
  EXPECT_EQ(texts(f.ui()->ExtremeScoreList), (std::vector<std::string>{"3", "0", "0", "0"}));
  EXPECT_EQ(texts(f.ui()->EasyScoreList), (std::vector<std::string>{"0", "0", "0", "0"}));
}

TEST(ResultsScreen, ClosingGoesBackToTheMenuWhileInResultsStays) {
  MenuFixture f;
  f.Launch();
  f.PlayRun(Difficulties::Normal, 1);
  EXPECT_TRUE(f.state().InResults);
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::Default);
  EXPECT_FALSE(f.Shown("PlayNormal")) << "the main buttons hide behind the results";
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("ResultsClose"));
  EXPECT_FALSE(f.ScreenUp(game::ScreenType::Results));
  EXPECT_TRUE(f.Shown("PlayNormal"));
  EXPECT_TRUE(f.state().InResults) << "only replay clears it";
  EXPECT_FALSE(f.ui()->BestTextHighlight->isPlaying());
  EXPECT_EQ(f.ReportsSince(from), (std::vector<std::string>{"ga screen Home", "fb screen Home"}));
  // A start from the menu after the results screen is an ordinary menu start.
  const int plays = f.state().TotalPlays;
  f.StartRun(Difficulties::Easy);
  // A start from the menu adds two plays, a replay just one. Adding two here shows that InResults,
  // still set, does not turn this start into a replay.
  EXPECT_EQ(f.state().TotalPlays, plays + 2);
}

TEST(ResultsScreen, ReportsTheResultsAndTheGameOverToBothSinksInOrder) {
  MenuFixture f;
  f.Launch();
  f.StartRunning(Difficulties::Normal);
  // Marked once the run is going, which keeps the reports of its start out of the list.
  const std::size_t from = f.Mark();
  f.EndRun(4);
  std::vector<std::string> results;
  for (const std::string& r : f.ReportsSince(from))
    if (r.find("Results") != std::string::npos || r.find("Game Over") != std::string::npos) results.push_back(r);
  // Both reports of one sink come before those of the other, screen first and game over second.
  EXPECT_EQ(results, (std::vector<std::string>{"ga screen Results", "ga event Game Over Normal", "fb screen Results",
                                               "fb event Game Over Normal"}));
}

TEST(ResultsScreen, HandsItsBannersToTheBannerControllerAndRotatesTheAd) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) {
    // Three banners, all of them to be shown, beginning at index 0: the index goes to 1, then 2,
    // then round to 0.
    g.BannerList.resize(3);
    g.BannersToShow = 3;
    g.thisAd = 0;
  });
  std::vector<int> ads;
  for (int run = 0; run < 3; ++run) {
    f.PlayRun(Difficulties::Normal, 1);
    const game::BannerController* banners = game::BannerController::Instance();
    ASSERT_NE(banners, nullptr);
    // The controller must hold the images of the menu that is on screen, and this is checked again
    // after every run.
    EXPECT_EQ(banners->ResultsBanner, f.ui()->ResultsBannerImage);
    EXPECT_EQ(banners->MainBanner, f.ui()->MainBannerImage);
    ads.push_back(f.state().thisAd);
  }
  EXPECT_EQ(ads, (std::vector<int>{1, 2, 0})) << "one step per results screen, round the banners";
}

TEST(ResultsScreen, WithoutTheServersFilesNoBannerOrMoreGamesEvenWhenTheMenuComesBack) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) {
    // A banner with its picture is there, so on its turn nothing but the server error can keep it
    // hidden.
    OneResultsBanner(g);
    g.ServerError = true;
  });
  EXPECT_FALSE(f.Shown("MoreGames"));
  f.PlayRun(Difficulties::Normal, 1);
  f.PlayRun(Difficulties::Normal, 1);  // the second results screen: a banner's turn
  EXPECT_FALSE(f.ui()->ResultsBannerButton->gameObject().activeSelf());
  ASSERT_TRUE(f.PressButton("ResultsClose"));
  EXPECT_TRUE(f.Shown("PlayNormal"));
  // Closing the results brings the main buttons back, but it must not bring back what the server
  // error had hidden.
  EXPECT_FALSE(f.Shown("MoreGames"));
  EXPECT_FALSE(f.ui()->MainBannerButton->activeSelf());
}

}  // namespace
