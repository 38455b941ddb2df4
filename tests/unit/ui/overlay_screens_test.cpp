// The screens over the main menu, opened and closed with the real buttons and with Escape:
// what each shows, hides and reports, and where the remote's focus goes.
#include <gtest/gtest.h>

#include "support/menu_fixture.hpp"

using namespace menu_test;
using game::ScreenType;

namespace {

struct Step {
  // The button's name, which is also the focus expected in the frame of the press.
  const char* press;
  const char* focus;  // on a television, one frame after the press
  // Compared whole and in order. An empty list means that the step must report nothing, as with
  // the languages and leaderboards screens.
  std::vector<std::string> reports;
  std::optional<ScreenType> up;  // the screen open afterwards; none: the main menu
};

// Every open and close handler, in a walk a player might take through the menus.
const std::vector<Step>& Walk() {
  // Built once, on the first call, so the reference returned stays valid. The order of the steps
  // matters: each begins on the screen the one before left open. Colors and Languages are reached
  // from Settings, which is why Settings is opened afresh before each.
  static const std::vector<Step> steps = {
      {"Help", "HelpClose", {"ga screen Help", "ga event Help"}, ScreenType::HelpScreen},
      {"HelpClose", "PlayNormal", {"ga screen Home", "fb screen Home"}, std::nullopt},
      {"MoreGames",
       "MoreGamesClose",
       {"ga screen More Games", "ga event More Games", "fb screen More Games", "fb event More Games"},
       ScreenType::MoreGames},
      {"MoreGamesClose", "PlayNormal", {"ga screen Home", "fb screen Home"}, std::nullopt},
      {"Settings",
       "SettingsClose",
       {"ga screen Settings", "ga event Settings", "fb screen Settings", "fb event Settings"},
       ScreenType::Settings},
      {"Colors",
       "ColorsClose",
       {"ga screen Colors", "ga event Colors", "fb screen Colors", "fb event Colors"},
       ScreenType::Colors},
      {"ColorsClose", "PlayNormal", {"ga screen Home", "fb screen Home"}, std::nullopt},
      {"Settings",
       "SettingsClose",
       {"ga screen Settings", "ga event Settings", "fb screen Settings", "fb event Settings"},
       ScreenType::Settings},
      {"SettingsClose", "PlayNormal", {"ga screen Home", "fb screen Home"}, std::nullopt},
      {"Settings",
       "SettingsClose",
       {"ga screen Settings", "ga event Settings", "fb screen Settings", "fb event Settings"},
       ScreenType::Settings},
      {"Languages", "LanguagesClose", {}, ScreenType::Languages},
      // The languages button sits on the settings screen, which is closed: play instead.
      {"LanguagesClose", "PlayNormal", {"ga screen Home", "fb screen Home"}, std::nullopt},
      {"Leaderboards", "LeaderboardsClose", {}, ScreenType::Leaderboards},
      {"LeaderboardsClose", "Leaderboards", {}, std::nullopt},
  };
  return steps;
}

// Only the screens opened from the menus. Pause and results belong to a run and are checked in
// their own tests.
constexpr ScreenType kOverlays[] = {ScreenType::HelpScreen, ScreenType::MoreGames, ScreenType::Settings,
                                    ScreenType::Colors,     ScreenType::Languages, ScreenType::Leaderboards};

// Gives every open overlay, not just the first, so comparing the whole list also catches a screen
// left open under another: with Colors up, Settings must be gone.
std::vector<ScreenType> Up(const MenuFixture& f) {
  std::vector<ScreenType> up;
  for (ScreenType t : kOverlays)
    if (f.ScreenUp(t)) up.push_back(t);
  return up;
}

TEST(OverlayScreens, OnATelevisionFocusMovesOneFrameAfterEachScreenChange) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) { g.FIRETV = true; });
  EXPECT_EQ(f.Focused(), "") << "not in the activation frame";
  f.h.Frame();
  EXPECT_EQ(f.Focused(), "PlayNormal") << "the main menu opens on play";
  for (const Step& s : Walk()) {
    SCOPED_TRACE(s.press);
    // Marked before the press, so the comparison takes in what this step reports and nothing from
    // earlier ones.
    const std::size_t from = f.Mark();
    ASSERT_TRUE(f.PressButton(s.press));
    EXPECT_EQ(f.Focused(), s.press) << "the pressed button holds the focus for the frame of the change";
    // The focus moves in the frame after the change, so the next check would fail without this
    // step.
    f.h.Frame();
    EXPECT_EQ(f.Focused(), s.focus);
    EXPECT_EQ(f.ReportsSince(from), s.reports);
    EXPECT_EQ(Up(f), s.up ? std::vector<ScreenType>{*s.up} : std::vector<ScreenType>{});
    // An overlay other than help hides the main menu's buttons; closing brings them back.
    const bool mainHidden = s.up && *s.up != ScreenType::HelpScreen;
    // With help up, or no overlay at all, play must be shown; with any of the other five it must
    // not.
    EXPECT_EQ(f.Shown("PlayNormal"), !mainHidden);
  }
}

TEST(OverlayScreens, ElsewhereNoHandlerMovesTheFocus) {
  MenuFixture f;
  f.Launch();
  // The menu has finished flying in by now, so the empty focus is its state at rest and not just
  // that of a fading menu.
  f.h.Seconds(2.0);
  EXPECT_EQ(f.Focused(), "") << "nothing is focused until the player does so";
  for (const Step& s : Walk()) {
    SCOPED_TRACE(s.press);
    const std::size_t from = f.Mark();
    ASSERT_TRUE(f.PressButton(s.press));
    // One frame more than a television needs to move the focus, so a move made here by mistake
    // would have been logged.
    f.h.Frames(2);
    // The pointer's press focuses what it pressed, and nothing else takes the focus.
    for (const auto& l : f.Since(from, "focus")) EXPECT_EQ(l["name"], s.press);
    // The reports are the same as on a television; only the focus differs between the two.
    EXPECT_EQ(f.ReportsSince(from), s.reports);
  }
}

TEST(OverlayScreens, MoreGamesShowsOneButtonPerBannerWithItsPicture) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) { g.BannerList.resize(2); });
  ASSERT_TRUE(f.PressButton("MoreGames"));
  const game::UIController& ui = *f.ui();
  std::vector<engine::GameObject*> buttons;
  // ShownAt works on objects, so the buttons are turned into theirs in the same order, and the
  // indices it returns match MoreGamesBtns.
  for (engine::Button* b : ui.MoreGamesBtns) buttons.push_back(&b->gameObject());
  // Two banners light exactly the first two buttons; the rest of the list stays hidden.
  EXPECT_EQ(ShownAt(buttons), (std::vector<int>{0, 1}));
  EXPECT_FALSE(ui.MainBannerButton->activeSelf());
}

// --- Escape / back -------------------------------------------------------------------

struct EscapeCase {
  const char* name;
  // Pressed in this order to reach the screen: Colors and Languages need Settings opened first.
  std::vector<const char*> open;
  ScreenType screen;
};
class EscapeKey : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeKey, ClosesTheOpenOverlayBackToTheMainMenu) {
  const EscapeCase& c = GetParam();
  MenuFixture f;
  f.Launch();
  for (const char* button : c.open) ASSERT_TRUE(f.PressButton(button));
  // Makes sure there is something to close; without it the checks after Back could pass on a menu
  // that never changed.
  ASSERT_TRUE(f.ScreenUp(c.screen));
  f.Back();
  f.h.Frame();
  EXPECT_TRUE(Up(f).empty());
  EXPECT_TRUE(f.Shown("PlayNormal"));
  // Closing brings the play button back, and the same key press must not go on to start a run.
  EXPECT_FALSE(f.ui()->runStarted());
  f.Back();  // on the main menu itself: nothing to close
  f.h.Frame();
  EXPECT_TRUE(f.Shown("PlayNormal"));
  // Back pauses only in a run; on the main menu it must leave the pause state alone.
  EXPECT_NE(f.state().GamePauseState, game::PauseState::Paused);
}
INSTANTIATE_TEST_SUITE_P(Overlays, EscapeKey,
                         testing::Values(EscapeCase{"Help", {"Help"}, ScreenType::HelpScreen},
                                         EscapeCase{"MoreGames", {"MoreGames"}, ScreenType::MoreGames},
                                         EscapeCase{"Settings", {"Settings"}, ScreenType::Settings},
                                         EscapeCase{"Colors", {"Settings", "Colors"}, ScreenType::Colors},
                                         EscapeCase{"Languages", {"Settings", "Languages"}, ScreenType::Languages},
                                         EscapeCase{"Leaderboards", {"Leaderboards"}, ScreenType::Leaderboards}),
                         [](const testing::TestParamInfo<EscapeCase>& row) { return std::string(row.param.name); });

TEST(EscapeKeyInARun, PausesAndOnThePauseScreenResumes) {
  MenuFixture f;
  f.Launch();
  f.StartRunning();
  f.Back();
  f.h.Frame();
  EXPECT_TRUE(f.ScreenUp(ScreenType::Pause));
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::Paused);
  // A time scale of zero is what stops the run. The frames go on, so the second that follows would
  // move the player if the scale were left at 1.
  EXPECT_EQ(f.h.engine().time().timeScale, 0.0f);
  const engine::Vec3 at = f.player()->gameObject().position();
  f.h.Seconds(1.0);
  EXPECT_EQ(f.player()->gameObject().position(), at) << "the run stands still";
  // The same key now closes the pause screen. The state, the time scale and the run must all
  // return together, or the game would look resumed while standing still.
  f.Back();
  f.h.Frame();
  EXPECT_FALSE(f.ScreenUp(ScreenType::Pause));
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::InGameplay);
  EXPECT_EQ(f.h.engine().time().timeScale, 1.0f);
  EXPECT_TRUE(f.gm()->running());
  // The pause button and the resume button do the same.
  ASSERT_TRUE(f.PressButton("Pause"));
  EXPECT_TRUE(f.ScreenUp(ScreenType::Pause));
  ASSERT_TRUE(f.PressButton("Resume"));
  EXPECT_FALSE(f.ScreenUp(ScreenType::Pause));
  EXPECT_EQ(f.h.engine().time().timeScale, 1.0f);
}

TEST(EscapeKeyInARun, ClosesTheResultsScreen) {
  MenuFixture f;
  f.Launch();
  f.PlayRun(game::Difficulties::Normal, 2);
  ASSERT_TRUE(f.ScreenUp(ScreenType::Results));
  // On the results screen Back leads to the main menu, not to the pause screen as it does during
  // the run.
  f.Back();
  f.h.Frame();
  EXPECT_FALSE(f.ScreenUp(ScreenType::Results));
  EXPECT_TRUE(f.Shown("PlayNormal"));
}

}  // namespace
