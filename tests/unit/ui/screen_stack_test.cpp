// The screens of the game scene on their stack: the top one takes the pointer, the keys and
// the remote, on a television and on a desktop alike, and the back key goes to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "scenes/menu_parts.hpp"
#include "support/menu_fixture.hpp"
#include "ui/screens/screens.hpp"

using namespace menu_test;
using game::ScreenType;

namespace {

void Key(MenuFixture& f, engine::NavDirection d) {
  f.h.platform().QueueInput([d](engine::InputState& in) { in.navigate = d; });
  f.h.Frame();
}
void Enter(MenuFixture& f) {
  f.Press();
  f.h.Frame();
}

// True when `name`'s object lies under `root`.
bool Under(const MenuFixture& f, const std::string& name, const engine::GameObject* root) {
  for (const engine::GameObject* o = f.Object(name); o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Every focus the arrow keys reach from where the focus is: each direction a few times.
std::vector<std::string> FocusesByArrows(MenuFixture& f) {
  std::vector<std::string> seen;
  for (auto d : {engine::NavDirection::Down, engine::NavDirection::Right, engine::NavDirection::Up,
                 engine::NavDirection::Left, engine::NavDirection::Down, engine::NavDirection::Down})
    for (int i = 0; i < 3; ++i) {
      Key(f, d);
      if (!f.Focused().empty()) seen.push_back(f.Focused());
    }
  return seen;
}

struct Opening {
  const char* name;
  std::vector<const char*> presses;  // from the main menu
  ScreenType top;
};

// Every screen over the main menu, as a player opens it.
const std::vector<Opening>& Openings() {
  static const std::vector<Opening> openings = {
      {"Help", {"Help"}, ScreenType::HelpScreen},
      {"MoreGames", {"MoreGames"}, ScreenType::MoreGames},
      {"Settings", {"Settings"}, ScreenType::Settings},
      {"Colors", {"Settings", "Colors"}, ScreenType::Colors},
      {"Languages", {"Settings", "Languages"}, ScreenType::Languages},
      {"Leaderboards", {"Leaderboards"}, ScreenType::Leaderboards},
  };
  return openings;
}

class TopScreenTakesTheKeys : public testing::TestWithParam<std::tuple<Opening, bool>> {};

std::string OpeningName(const testing::TestParamInfo<TopScreenTakesTheKeys::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnTv" : "OnDesktop");
}

}  // namespace

// The arrow keys never leave the top screen, and Enter presses nothing behind it: no run
// starts, no report of a covered button is sent.
TEST_P(TopScreenTakesTheKeys, ArrowsStayOnItAndEnterPressesNothingBehindIt) {
  const auto& [opening, tv] = GetParam();
  MenuFixture f;
  f.Launch([tv = tv](game::GlobalVars& g) { g.FIRETV = tv; });
  for (const char* press : opening.presses) ASSERT_TRUE(f.PressButton(press)) << press;
  f.h.Frame();
  const engine::GameObject* top = f.ui()->Screen(opening.top);
  ASSERT_TRUE(top && top->activeInHierarchy());
  EXPECT_EQ(f.ui()->screenStack().Top().Root(), top);

  if (tv) {
    // The remote's focus went to the screen's close button.
    EXPECT_TRUE(Under(f, f.Focused(), top)) << f.Focused();
  } else {
    // The focus was left on the button that opened it, beneath the screen: Enter presses nothing.
    const std::size_t from = f.Mark();
    Enter(f);
    EXPECT_TRUE(f.ReportsSince(from).empty()) << "a covered button was pressed again";
    EXPECT_TRUE(top->activeInHierarchy());
  }

  const auto seen = FocusesByArrows(f);
  ASSERT_FALSE(seen.empty()) << "the arrows reach the screen's own buttons";
  for (const std::string& name : seen) EXPECT_TRUE(Under(f, name, top)) << name << " lies behind the screen";
  EXPECT_FALSE(f.ui()->runStarted()) << "a run started behind the screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, TopScreenTakesTheKeys,
                         testing::Combine(testing::ValuesIn(Openings()), testing::Bool()), OpeningName);

// The case a player met: Help opened with the pointer leaves the focus on the Help button
// beneath; Enter used to report Help a second time, and the arrows and Enter started a run.
TEST(TopScreen, EnterOnTheCoveredHelpButtonDoesNotReportHelpAgainNorStartARun) {
  MenuFixture f;
  f.Launch();
  ASSERT_TRUE(f.PressButton("Help"));
  ASSERT_EQ(f.Focused(), "Help");
  std::size_t from = f.Mark();
  Enter(f);
  EXPECT_TRUE(f.ReportsSince(from).empty());
  for (int i = 0; i < 4; ++i) Key(f, engine::NavDirection::Up);
  EXPECT_EQ(f.Focused(), "HelpClose") << "the only button of the help screen";
  Enter(f);
  EXPECT_FALSE(f.ScreenUp(ScreenType::HelpScreen));
  EXPECT_FALSE(f.ui()->runStarted());
  // Back on the main menu, the keys reach its buttons again.
  Key(f, engine::NavDirection::Down);
  EXPECT_FALSE(f.Focused().empty());
  EXPECT_FALSE(Under(f, f.Focused(), f.ui()->Screen(ScreenType::HelpScreen)));
}

// A pointer press can only reach the top screen, even where nothing covers a button beneath.
TEST(TopScreen, APressOnAButtonBehindTheTopScreenDoesNothing) {
  MenuFixture f;
  f.Launch();
  ASSERT_TRUE(f.WaitPressable("Leaderboards"));
  const auto target = game::menu_driver::FindPressable(f.world(), "Leaderboards");
  ASSERT_TRUE(target);
  ASSERT_TRUE(f.PressButton("Help"));
  // Take the help screen's shade away: the button beneath is uncovered but not on top.
  f.Object("HelpScreen")->GetComponent<engine::Image>()->raycastTarget = false;
  f.Object("HelpScreenCard")->GetComponent<engine::Image>()->raycastTarget = false;
  const std::size_t from = f.Mark();
  const engine::Vec2 at = target->point;
  f.h.platform().QueueInput([at](engine::InputState& in) { game::menu_driver::PointerDown(in, at, false); });
  f.h.Frame();
  f.h.platform().QueueInput([at](engine::InputState& in) { game::menu_driver::PointerUp(in, at, false); });
  f.h.Frame();
  EXPECT_FALSE(f.ScreenUp(ScreenType::Leaderboards));
  EXPECT_TRUE(f.ReportsSince(from).empty());
}

// The stack follows what shows: a picker replaces the settings screen, the pause screen the
// run controller opens goes on top, and back always goes to the top screen.
TEST(ScreenStack, FollowsTheScreensAndBackGoesToTheTop) {
  MenuFixture f;
  f.Launch();
  game::UIController& ui = *f.ui();
  game::MenuScreens& screens = ui.screens();
  EXPECT_TRUE(screens.stack.IsTop(screens.mainMenu));
  ASSERT_TRUE(f.PressButton("Settings"));
  EXPECT_TRUE(screens.stack.IsTop(screens.settings));
  ASSERT_TRUE(f.PressButton("Colors"));
  EXPECT_TRUE(screens.stack.IsTop(screens.colors));
  EXPECT_FALSE(screens.stack.Holds(screens.settings)) << "the picker replaced the settings screen";
  f.Back();
  f.h.Frame();
  EXPECT_TRUE(screens.stack.IsTop(screens.mainMenu));
  EXPECT_EQ(screens.stack.Size(), 0u);

  f.StartRun();
  EXPECT_TRUE(screens.stack.IsTop(screens.tutorial));
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->landed(); }, 300));
  f.TapTutorial();
  f.h.Frame();
  EXPECT_TRUE(screens.stack.IsTop(screens.mainMenu)) << "the run, with its pause button";
  f.Back();
  f.h.Frame();
  EXPECT_TRUE(screens.stack.IsTop(screens.pause));
  EXPECT_EQ(engine::EventSystem::current()->inputRoot, ui.Screen(ScreenType::Pause));
  f.Back();
  f.h.Frame();
  EXPECT_TRUE(screens.stack.IsTop(screens.mainMenu));
  EXPECT_EQ(engine::EventSystem::current()->inputRoot, nullptr);
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::InGameplay);
}

// A new screen takes little: its view built with the menu's parts, a Screen subclass saying
// what shows it and what back does, and one line putting it on the stack. The stack then
// gives it the input while it shows and the back key goes to it.
namespace {

class NoticeScreen final : public game::Screen {
 public:
  NoticeScreen(game::UIController& ui, engine::GameObject* root) : Screen(ui), root_(root) {}
  engine::GameObject* Root() const override { return root_; }
  void Back() override { engine::ShowScreen(root_, false); }

 private:
  engine::GameObject* root_;
};

}  // namespace

TEST(ScreenStack, AScreenAddedTheUsualWayTakesTheInputAndTheBackKey) {
  MenuFixture f;
  f.Launch();
  game::UIController& ui = *f.ui();
  // The view: an overlay card with one button, as the scene builders make them.
  const game::Overlay view =
      game::MakeOverlay(f.world(), f.Object("Canvas"), "Notice", "NOTICE", engine::Vec2(700, 500));
  int closes = 0;
  game::CardButton(f.world(), "NoticeClose", view.card, -380, engine::Vec2(400, 110), "CLOSE", "OnClickNoticeClose",
                   [&] {
                     ++closes;
                     engine::ShowScreen(view.screen, false);
                   });
  NoticeScreen notice(ui, view.screen);
  ui.screenStack().Add(notice);
  f.h.Seconds(2.0);  // the menu has flown in

  engine::ShowScreen(view.screen, true);
  EXPECT_TRUE(ui.screenStack().IsTop(notice));
  for (const std::string& name : FocusesByArrows(f)) EXPECT_EQ(name, "NoticeClose");
  EXPECT_EQ(f.Focused(), "NoticeClose");
  Enter(f);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(ui.screenStack().IsTop(ui.screens().mainMenu));

  engine::ShowScreen(view.screen, true);
  f.Back();
  f.h.Frame();
  EXPECT_FALSE(view.screen->activeSelf()) << "back went to the top screen";
  EXPECT_EQ(closes, 1);
  ASSERT_TRUE(f.PressButton("Help")) << "the main menu takes the pointer again";
  ui.screenStack().Forget(notice);
}

// A screen of its own, added as docs/conventions.md says: its view made from a label table and
// a button table (the close button calls the screen's own handler), the screen made on the
// controller's screens, which put it on the stack. The controller gains no field for it, the
// captions follow the language, and the stack gives it the input while it shows.
namespace {

struct TallyView {
  engine::GameObject* root = nullptr;
  engine::Text* runs = nullptr;
  engine::Button* close = nullptr;
};

class TallyScreen final : public game::Screen {
 public:
  using Screen::Screen;
  engine::GameObject* Root() const override { return view.root; }
  void Back() override { OnClickTallyClose(); }
  void OnClickTallyClose() {
    ++closes;
    engine::ShowScreen(view.root, false);
  }
  TallyView view;
  int closes = 0;
};

TallyView BuildTally(engine::World& world, engine::GameObject* canvas, TallyScreen& screen) {
  using game::OnCard;
  const game::Overlay o = game::MakeOverlay(world, canvas, "Tally", game::CaptionKey::Scores, engine::Vec2(700, 500));
  TallyView view;
  view.root = o.screen;
  static const game::LabelRowOf<TallyView> kLabels[] = {{"TallyRuns",
                                                         "0",
                                                         game::At(OnCard(-200, engine::Vec2(600, 80))),
                                                         {44.0f, game::menu_style::kCardTitle, true},
                                                         &TallyView::runs}};
  static const game::ButtonRowOf<TallyView, TallyScreen> kButtons[] = {
      {SG_BUTTON_OF(TallyScreen, TallyClose, OnClickTallyClose), game::CaptionKey::Close,
       OnCard(-380, engine::Vec2(400, 110)), OnCard(-380, engine::Vec2(400, 110)), 0.0f, &TallyView::close}};
  for (const auto& row : kLabels) game::BuildLabel(world, o.card, row, view);
  for (const auto& row : kButtons) game::BuildButton(world, o.card, row, screen, view, true);
  return view;
}

}  // namespace

TEST(ScreenStack, AScreenOfItsOwnIsMadeFromItsTablesAndTakesTheInput) {
  MenuFixture f;
  f.Launch();
  game::UIController& ui = *f.ui();
  TallyScreen& tally = ui.screens().Make<TallyScreen>(ui);
  tally.view = BuildTally(f.world(), f.Object("Canvas"), tally);
  f.h.Seconds(2.0);  // the menu has flown in
  ASSERT_TRUE(tally.view.runs && tally.view.close);
  EXPECT_EQ(tally.view.runs->text, "0");
  EXPECT_EQ(tally.view.close->handlerName, "OnClickTallyClose");
  EXPECT_FALSE(tally.Shown());

  engine::ShowScreen(tally.view.root, true);
  EXPECT_TRUE(ui.screenStack().IsTop(tally));
  for (const std::string& name : FocusesByArrows(f)) EXPECT_EQ(name, "TallyClose");
  ui.LanguageFRENCHClicked();
  f.h.Frame();
  EXPECT_EQ(f.Object("TallyCloseLabel")->GetComponent<engine::Text>()->text, game::Caption(game::CaptionKey::Close));
  EXPECT_NE(game::Caption(game::CaptionKey::Close), "CLOSE") << "the caption table has a French close";
  Enter(f);
  EXPECT_EQ(tally.closes, 1);
  EXPECT_TRUE(ui.screenStack().IsTop(ui.screens().mainMenu));

  engine::ShowScreen(tally.view.root, true);
  f.Back();
  f.h.Frame();
  EXPECT_EQ(tally.closes, 2) << "back went to the screen on top";
  ASSERT_TRUE(f.PressButton("Help")) << "the main menu takes the pointer again";
}

// The screens a run brings: the results screen after it and the pause screen during it. Their
// keys stay on them too, on a television and on a desktop.
class RunScreensTakeTheKeys : public testing::TestWithParam<bool> {};

TEST_P(RunScreensTakeTheKeys, ResultsAndPauseKeepTheArrowsAndBackToThemselves) {
  const bool tv = GetParam();
  MenuFixture f;
  f.Launch([tv](game::GlobalVars& g) { g.FIRETV = tv; });
  f.PlayRun(game::Difficulties::Normal, 2);
  game::UIController* ui = f.ui();
  const engine::GameObject* results = ui->Screen(ScreenType::Results);
  ASSERT_TRUE(results && results->activeInHierarchy());
  EXPECT_TRUE(ui->screenStack().IsTop(ui->screens().results));
  f.h.Seconds(1.0);
  for (const std::string& name : FocusesByArrows(f)) EXPECT_TRUE(Under(f, name, results)) << name;
  EXPECT_FALSE(ui->runStarted());

  f.Back();
  f.h.Frame();
  EXPECT_FALSE(f.ScreenUp(ScreenType::Results)) << "back closed the results screen";
  f.StartRunning();
  f.Back();
  f.h.Frame();
  const engine::GameObject* pause = f.ui()->Screen(ScreenType::Pause);
  ASSERT_TRUE(pause && pause->activeInHierarchy());
  for (const std::string& name : FocusesByArrows(f)) EXPECT_EQ(name, "Resume");
  f.Back();
  f.h.Frame();
  EXPECT_FALSE(pause->activeInHierarchy()) << "back resumed";
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::InGameplay);
}

INSTANTIATE_TEST_SUITE_P(Screens, RunScreensTakeTheKeys, testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("OnTv") : std::string("OnDesktop"); });

// A select while the pause screen is up over the tutorial hint is the pause screen's. On a
// television the focus is on resume, so the select resumes, and the hint stays until a select
// of its own; on a desktop nothing has the focus, and the select does nothing while paused.
// Once the hint is on top again, the next select starts the run.
class SelectOverTheTutorial : public testing::TestWithParam<bool> {};

TEST_P(SelectOverTheTutorial, GoesToThePauseScreenNotToTheHintBeneath) {
  const bool tv = GetParam();
  MenuFixture f;
  f.Launch([tv](game::GlobalVars& g) { g.FIRETV = tv; });
  f.StartRun();
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->landed(); }, 300));
  f.Back();
  f.h.Frame();
  ASSERT_TRUE(f.ScreenUp(ScreenType::Pause));
  f.h.Frames(2);  // a remote's focus moves one frame after the screen change
  EXPECT_EQ(f.Focused(), tv ? "Resume" : "");

  Enter(f);
  EXPECT_EQ(f.ScreenUp(ScreenType::Pause), !tv) << (tv ? "select on resume resumes" : "nothing to select");
  EXPECT_FALSE(f.gm()->running()) << "the hint under the pause screen took the select too";
  EXPECT_TRUE(f.Shown("Tutorial"));
  if (!tv) {
    f.Back();  // resumes
    f.h.Frame();
  }
  ASSERT_FALSE(f.ScreenUp(ScreenType::Pause));
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::InGameplay);
  EXPECT_TRUE(f.ui()->screenStack().IsTop(f.ui()->screens().tutorial));

  Enter(f);
  EXPECT_TRUE(f.gm()->running()) << "the hint on top takes the select";
  EXPECT_FALSE(f.Shown("Tutorial"));
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectOverTheTutorial, testing::Bool(),
                         [](const auto& p) { return p.param ? std::string("OnTv") : std::string("OnDesktop"); });
