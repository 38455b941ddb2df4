// Starting a run from the real menus: the three difficulty buttons and replay, in the order
// of their effects, and the ways a player could start a run twice or tap too early.
#include <gtest/gtest.h>

#include "support/menu_fixture.hpp"

using namespace menu_test;
using game::Difficulties;

namespace {

// What a start does that the trace shows, in order: reports, music, saves, screens.
std::vector<std::string> Effects(const MenuFixture& f, std::size_t from) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < f.trace.lines.size(); ++i) {
    const auto& l = f.trace.lines[i];
    const std::string kind = l["kind"];
    if (kind == "report") {
      out.push_back(l["sink"].get<std::string>() + " " + l["name"].get<std::string>());
    } else if (kind == "music") {
      out.push_back("music " + l["op"].get<std::string>() + " " + std::to_string(l["index"].get<int>()));
    } else if (kind == "store" && l["op"] == "save") {
      out.push_back("save");
    } else if (kind == "screen") {
      out.push_back(l["name"].get<std::string>() + (l["shown"].get<bool>() ? " shown" : " hidden"));
    }
  }
  return out;
}

struct MenuStart {
  Difficulties difficulty;
  std::vector<std::string> effects;
};

class MenuStarts : public testing::TestWithParam<MenuStart> {};

// Each difficulty button in its own order; the menu was playing the music of the last run.
TEST_P(MenuStarts, RunTheirStepsInOrderCountTwoPlaysAndSaveOnce) {
  const MenuStart& c = GetParam();
  MenuFixture f;
  f.Launch();
  const int plays = f.state().TotalPlays;
  ASSERT_TRUE(f.WaitPressable(game::menu_driver::StartButtonFor(c.difficulty)));
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton(game::menu_driver::StartButtonFor(c.difficulty), 0));
  EXPECT_EQ(Effects(f, from), c.effects);
  EXPECT_EQ(f.state().TotalPlays, plays + 2) << "the button counts one play and the run-start record another";
  EXPECT_EQ(f.state().Difficulty, c.difficulty);
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::InGameplay);
  EXPECT_FALSE(f.ui()->MainBannerButton->activeSelf());
  EXPECT_EQ(f.h.engine().store().GetInt("TotalPlays", -1), plays + 2) << "saved with the run start";
}

INSTANTIATE_TEST_SUITE_P(
    Difficulty, MenuStarts,
    testing::Values(MenuStart{Difficulties::Normal,
                              {"ga Gameplay Unlocked Normal", "fb Gameplay Unlocked Normal", "save", "music stop 0",
                               "music play 2", "Tutorial shown", "ga Play", "fb Play"}},
                    // Easy starts its music and the menu's exit before the run-start record.
                    MenuStart{Difficulties::Easy,
                              {"music stop 0", "music play 0", "ga Gameplay Unlocked Easy", "fb Gameplay Unlocked Easy",
                               "save", "Tutorial shown", "ga Play", "fb Play"}},
                    MenuStart{Difficulties::Extreme,
                              {"ga Gameplay Unlocked Extreme", "fb Gameplay Unlocked Extreme", "save",
                               "ga Gameplay Extreme", "fb Gameplay Extreme", "music stop 0", "music play 1",
                               "Tutorial shown", "ga Play", "fb Play"}}),
    [](const testing::TestParamInfo<MenuStart>& row) {
      return std::string(game::menu_driver::StartButtonFor(row.param.difficulty));
    });

class Replays : public testing::TestWithParam<Difficulties> {};

// Replay keeps the difficulty of the run just played and its music (the results screen was
// already playing it: the start plays it afresh).
TEST_P(Replays, StartTheSameDifficultyWithItsMusicCountingOnePlay) {
  const Difficulties d = GetParam();
  MenuFixture f;
  f.Launch();
  f.PlayRun(d, 3);
  ASSERT_TRUE(f.ScreenUp(game::ScreenType::Results));
  const int plays = f.state().TotalPlays;
  const int index = static_cast<int>(d);
  const std::string name = d == Difficulties::Normal ? "Normal" : "Extreme";
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("ResultsPlay"));
  EXPECT_EQ(Effects(f, from), (std::vector<std::string>{
                                  "Results hidden", "ga Gameplay Unlocked " + name, "fb Gameplay Unlocked " + name,
                                  "save", "music stop " + std::to_string(index), "music play " + std::to_string(index),
                                  "Tutorial shown", "ga Replay", "fb Replay"}));
  EXPECT_EQ(f.state().TotalPlays, plays + 1);
  EXPECT_EQ(f.state().Difficulty, d);
  EXPECT_FALSE(f.state().InResults);
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::Default) << "replay leaves the pause state alone";
  EXPECT_FALSE(f.ui()->BestTextHighlight->isPlaying());
}
INSTANTIATE_TEST_SUITE_P(AfterRun, Replays, testing::Values(Difficulties::Normal, Difficulties::Extreme),
                         [](const testing::TestParamInfo<Difficulties>& row) {
                           return std::string(row.param == Difficulties::Normal ? "Normal" : "Extreme");
                         });

// --- one start per menu ---------------------------------------------------------

int Saves(const MenuFixture& f, std::size_t from) {
  int n = 0;
  for (const auto& l : f.Since(from, "store"))
    if (l["op"] == "save") ++n;
  return n;
}

TEST(OneStartPerMenu, SelectOnAPlayButtonStillFocusedDuringTheFlyOutStartsNothingMore) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) { g.FIRETV = true; });
  ASSERT_TRUE(f.WaitPressable("PlayNormal"));
  ASSERT_EQ(f.Focused(), "PlayNormal") << "a television menu opens on play";
  const int plays = f.state().TotalPlays;
  const std::size_t from = f.Mark();
  f.Press();  // the remote's select
  f.h.Frame();
  ASSERT_TRUE(f.ui()->runStarted());
  EXPECT_EQ(f.Focused(), "") << "the focus leaves the button that flies away";
  // Whatever puts the focus back on a play button, selecting it again starts nothing.
  for (const char* name : {"PlayNormal", "PlayEasy", "PlayExtreme"}) {
    engine::EventSystem::current()->SetSelectedGameObject(f.Object(name));
    f.Press();
    f.h.Frame();
  }
  EXPECT_EQ(f.state().TotalPlays, plays + 2);
  EXPECT_EQ(f.state().Difficulty, Difficulties::Normal);
  EXPECT_EQ(Saves(f, from), 1);
  EXPECT_EQ(f.ReportsSince(from).size(), 4u) << "one run's reports: unlocked and play, to both sinks";
}

TEST(OneStartPerMenu, TwoQuickPressesStartOneRun) {
  MenuFixture f;
  f.Launch();
  ASSERT_TRUE(f.WaitPressable("PlayEasy"));
  const engine::Vec2 easy = game::menu_driver::FindPressable(f.world(), "PlayEasy")->point;
  const engine::Vec2 extreme = game::menu_driver::FindPressable(f.world(), "PlayExtreme")->point;
  const int plays = f.state().TotalPlays;
  const std::size_t from = f.Mark();
  // Down and up on Easy, then at once on Extreme, one frame each, as a quick double tap does.
  const std::pair<engine::Vec2, bool> presses[] = {{easy, true},     {easy, false}, {extreme, true},
                                                   {extreme, false}, {easy, true},  {easy, false}};
  for (const auto& [at, down] : presses) {
    f.h.platform().QueueInput([at, down](engine::InputState& in) {
      if (down)
        game::menu_driver::PointerDown(in, at, false);
      else
        game::menu_driver::PointerUp(in, at, false);
    });
    f.h.Frame();
  }
  EXPECT_EQ(f.state().TotalPlays, plays + 2);
  EXPECT_EQ(f.state().Difficulty, Difficulties::Easy);
  EXPECT_EQ(Saves(f, from), 1);
  EXPECT_FALSE(game::menu_driver::FindPressable(f.world(), "PlayExtreme")) << "a leaving menu takes no presses";
  // The handlers themselves refuse a second start too.
  f.ui()->OnClickExtreme();
  f.ui()->OnClickPlay();
  f.ui()->OnClickResultsPlay();
  EXPECT_EQ(f.state().TotalPlays, plays + 2);
  EXPECT_EQ(f.state().Difficulty, Difficulties::Easy);
}

TEST(OneStartPerMenu, TheTutorialTapBeforeTheLandingIsIgnored) {
  MenuFixture f;
  f.Launch();
  f.StartRun(Difficulties::Normal);
  ASSERT_FALSE(f.gm()->landed()) << "the figure is still dropping";
  ASSERT_TRUE(f.Shown("Tutorial"));
  f.TapTutorial();
  f.Press();
  f.h.Frame();
  EXPECT_FALSE(f.gm()->running()) << "neither a tap nor select starts the figure mid-drop";
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->landed(); }, 300));
  EXPECT_FALSE(f.gm()->running());
  f.TapTutorial();
  EXPECT_TRUE(f.gm()->running());
  EXPECT_FALSE(f.Shown("Tutorial"));
}

}  // namespace
