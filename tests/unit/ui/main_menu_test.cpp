// The main menu of the real game scene: flying in and out, the entries an overlay hides, the
// tutorial hint, and what a hidden or fading button takes.
#include <gtest/gtest.h>

#include "core/build_settings.hpp"
#include "core/scene_values.hpp"
#include "core/settings_keys.hpp"
#include "engine/ui/canvas.hpp"
#include "support/menu_fixture.hpp"
#include "util/util.hpp"

using namespace menu_test;

namespace {

// The canvas's size in its own units for the current display. Anchored positions are in the same
// units, so the tests below build their off-screen places as multiples of it.
engine::Vec2 CanvasSize(MenuFixture& f) {
  const auto* canvas = f.Object("Canvas")->GetComponent<engine::Canvas>();
  return canvas->SizeFor(f.h.platform().DisplaySize());
}

// A rect without a canvas group counts as fully opaque. Only the rect's own group is read here; a
// parent's fade does not show in the result, which is what Fading is for.
float Alpha(const engine::RectTransform* rect) {
  const auto* group = rect->gameObject().GetComponent<engine::CanvasGroup>();
  return group ? group->alpha : 1.0f;
}

// Interaction waits until a group is this opaque.
constexpr float kOpaque = 0.999f;

// True when the object or anything above it has a group below kOpaque. A button with alpha 1 in a
// row at 0.5 is fading, because the row's group is found on the way up to the root.
bool Fading(const engine::GameObject& object) {
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (const auto* group = o->GetComponent<engine::CanvasGroup>(); group && group->alpha < kOpaque) return true;
  return false;
}

// --- flying in and out ----------------------------------------------------------

TEST(MenuAnimations, InEndsOnceWhenBothGroupsAreHomeAtRestAndOpaque) {
  MenuFixture f;
  f.Launch();
  game::UIController& ui = *f.ui();
  ASSERT_FALSE(ui.toAnimateFromTop.empty());
  ASSERT_FALSE(ui.toAnimateHorizontaly.empty());
  // The first frame ran DOAnimIN: everything waits off screen, transparent.
  const engine::Vec2 screen = CanvasSize(f);
  // The height is cut to a whole number before it is doubled: a canvas 1920.6 high would give
  // 3840, not 3841.2. The comparison is exact, so the order of the cast and the doubling matters.
  EXPECT_EQ(ui.toAnimateFromTop[0]->anchoredPosition.y, static_cast<float>(2 * static_cast<int>(screen.y)));
  // Rows wait on alternate sides, two canvas widths out: 0, 2 and 4 on the left, 1 and 3 on the
  // right. The width is not truncated, unlike the height above.
  for (std::size_t i = 0; i < ui.toAnimateHorizontaly.size(); ++i) {
    EXPECT_EQ(ui.toAnimateHorizontaly[i]->anchoredPosition.x, (i % 2 == 0 ? -2.0f : 2.0f) * screen.x) << i;
    EXPECT_EQ(Alpha(ui.toAnimateHorizontaly[i]), 0.0f) << i;
  }
  int ends = 0;
  double endedAt = -1;
  // Times are taken from here, right after the frame that ran DOAnimIN, so endedAt is the length
  // of the flight and not the engine's running time.
  const double start = f.h.engine().time().time;
  ui.OnUIAnimInEnd.Add([&] {
    ++ends;
    endedAt = f.h.engine().time().time - start;
  });
  // Far longer than the flight, so an end event raised a second time would still be counted.
  f.h.Seconds(4.0);
  EXPECT_EQ(ends, 1);
  // The last row leaves after 0.5 + 0.1 x 4 s and takes 0.5 s.
  const double last = 0.5 + 0.1 * static_cast<double>(ui.toAnimateHorizontaly.size() - 1) + 0.5;
  // With five rows the sum is 0.5 + 0.4 + 0.5 = 1.4 s. Two frames at 60 a second, about 0.033 s,
  // are allowed for the steps in which time advances.
  EXPECT_NEAR(endedAt, last, 2.0 / 60.0);
  // Both checks are exact: a tween has to finish on its target, not just near it, or the menu
  // would rest slightly off its place or slightly transparent.
  for (auto* group : {&ui.toAnimateFromTop, &ui.toAnimateHorizontaly})
    for (const engine::RectTransform* rect : *group) {
      EXPECT_EQ(rect->anchoredPosition, engine::Vec2(0.0f)) << rect->gameObject().name();
      EXPECT_EQ(Alpha(rect), 1.0f) << rect->gameObject().name();
    }
}

// The start event comes even when a group is empty, but the end event depends on the top group
// having something to fly. Code that waits for the end must not count on it with an empty list.
TEST(MenuAnimations, AnEmptyFromTopGroupMeansNoInEnd) {
  MenuFixture f;
  f.Launch();
  game::UIController& ui = *f.ui();
  // Lets the flight begun by Launch finish first, so that its end is not counted by the listeners
  // added next.
  f.h.Seconds(2.0);
  int starts = 0, ends = 0;
  ui.OnUIAnimInStart.Add([&] { ++starts; });
  ui.OnUIAnimInEnd.Add([&] { ++ends; });
  // Empties only the controller's list; the objects stay in the scene.
  ui.toAnimateFromTop.clear();
  ui.DOAnimIN();
  f.h.Seconds(3.0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 0);
  for (const engine::RectTransform* rect : ui.toAnimateHorizontaly)
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(0.0f)) << "the other group still comes home";
}

TEST(MenuAnimations, OutEndsOnceOffScreenAndTransparentWithTheScorePlateIn) {
  MenuFixture f;
  f.Launch();
  game::UIController& ui = *f.ui();
  int starts = 0, ends = 0;
  ui.OnUIAnimOutStart.Add([&] { ++starts; });
  ui.OnUIAnimOutEnd.Add([&] { ++ends; });
  // Read before the press, as every place expected after the flight out is a multiple of it.
  const engine::Vec2 screen = CanvasSize(f);
  auto* score = ui.scoreIngame->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(score->anchoredPosition.y, 2.0f * screen.y) << "parked above the screen until a run";
  ASSERT_TRUE(f.PressButton("PlayNormal"));
  // Long enough for the flight out and for the drop that follows it, which the last check relies
  // on.
  f.h.Seconds(3.0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  for (const engine::RectTransform* rect : ui.toAnimateFromTop) {
    // The top group leaves to the height at which it waits before flying in, here without
    // truncation.
    EXPECT_EQ(rect->anchoredPosition.y, 2.0f * screen.y);
    EXPECT_EQ(Alpha(rect), 0.0f);
  }
  for (std::size_t i = 0; i < ui.toAnimateHorizontaly.size(); ++i) {
    // On the way out the rows go four widths, twice as far as where they wait before flying in,
    // but to the same sides: on a canvas 1080 wide, row 0 ends at -4320 and row 1 at 4320.
    EXPECT_EQ(ui.toAnimateHorizontaly[i]->anchoredPosition.x, 4.0f * screen.x * (i % 2 == 0 ? -1.0f : 1.0f)) << i;
    EXPECT_EQ(Alpha(ui.toAnimateHorizontaly[i]), 0.0f) << i;
  }
  EXPECT_EQ(score->anchoredPosition.y, 0.0f) << "the in-game score slid in";
  EXPECT_TRUE(f.gm()->landed()) << "the drop began when the menu had left";
}

TEST(MenuAnimations, SetScoreWritesTheScoreAndPulsesOnlyForAPoint) {
  MenuFixture f;
  f.Launch();
  game::UIController& ui = *f.ui();
  engine::GameObject& text = ui.scoreIngame->gameObject();
  // SetScore is static, so it is called without the controller and has to find the live one's
  // label itself.
  game::UIController::SetScore(0);
  EXPECT_EQ(ui.scoreIngame->text, "0");
  // Time for a pulse to have begun if the zero had started one; checking in the same frame would
  // prove nothing.
  f.h.Seconds(0.1);
  EXPECT_EQ(text.localScale(), engine::Vec3(1.0f)) << "no pulse for 0";
  game::UIController::SetScore(7);
  EXPECT_EQ(ui.scoreIngame->text, "7");
  // Sampled part way through the pulse. Half a second later, 0.8 s after the point, the scale must
  // be exactly 1 again, so repeated points cannot leave the text larger or smaller.
  f.h.Seconds(0.3);
  EXPECT_NE(text.localScale(), engine::Vec3(1.0f)) << "pulsing out";
  f.h.Seconds(0.5);
  EXPECT_EQ(text.localScale().x, 1.0f) << "and back";
}

// --- the entries an overlay hides -------------------------------------------------

struct HideCase {
  bool tv;
  // Whether element 10 comes back after OnMainHide(false); in both cases it is the opposite of tv.
  bool tenShownAfterClose;
};
// Carries only the parameter. The menu is built inside the test, because the build switch has to
// be set before the scene is launched.
class MainHide : public testing::TestWithParam<HideCase> {};

// The scene leaves 7 and 8 empty; here they hold entries, to see that they never come back.
TEST_P(MainHide, LeavesZeroAloneAndKeepsSevenEightAndOnTvTenHidden) {
  MenuFixture f;
  game::SceneValues::Set("FIRETV", GetParam().tv ? "true" : "false");  // the build switch, as the runner sets it
  f.Launch();
  ASSERT_EQ(f.state().FIRETV, GetParam().tv);
  game::UIController& ui = *f.ui();
  // The test writes elements 7 and 8 and judges element 10, so the list must reach at least that
  // far.
  ASSERT_GE(ui.MainButtonsToHide.size(), 11u);
  engine::GameObject& canvas = *f.Object("Canvas");
  for (std::size_t i : {std::size_t{7}, std::size_t{8}})
    ui.MainButtonsToHide[i] = &f.world().CreateObject("Entry" + std::to_string(i), &canvas);
  engine::GameObject& zero = *ui.MainButtonsToHide[0];
  // Element 0 is put in the state opposite to what each call gives the others: hidden before a
  // show, shown before a hide. One direction alone could pass by coincidence.
  zero.SetActive(false);
  ui.OnMainHide(false);
  EXPECT_FALSE(zero.activeSelf()) << "element 0 is never touched";
  for (std::size_t i = 1; i < ui.MainButtonsToHide.size(); ++i) {
    // Elements 7 and 8 stay hidden in both builds and 10 on a television too; the rest must be
    // active once the overlay has closed.
    const bool always = i == 7 || i == 8 || (i == 10 && !GetParam().tenShownAfterClose);
    EXPECT_EQ(ui.MainButtonsToHide[i]->activeSelf(), !always) << i;
  }
  zero.SetActive(true);
  ui.OnMainHide(true);
  EXPECT_TRUE(zero.activeSelf());
  for (std::size_t i = 1; i < ui.MainButtonsToHide.size(); ++i)
    EXPECT_FALSE(ui.MainButtonsToHide[i]->activeSelf()) << i;
}
INSTANTIATE_TEST_SUITE_P(Builds, MainHide, testing::Values(HideCase{false, true}, HideCase{true, false}),
                         [](const testing::TestParamInfo<HideCase>& row) {
                           return std::string(row.param.tv ? "Television" : "Other");
                         });

// A plain test may share the name of the parameterised suite above, since the instances of that
// one are registered under the prefix Builds/.
TEST(MainHide, ServerErrorHidingHoldsWhenAnOverlayCloses) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) { g.ServerError = true; });
  game::UIController& ui = *f.ui();
  // Here the entry that OnMainHide shows again is the more-games button itself (the scene
  // lists its holder), and the main banner is one of the entries too.
  ui.MainButtonsToHide[9] = &ui.MoreGamesButton->gameObject();
  // Added at the end, past the indices that OnMainHide treats specially, so closing an overlay
  // would show it like an ordinary entry.
  ui.MainButtonsToHide.push_back(ui.MainBannerButton);
  EXPECT_FALSE(ui.MoreGamesButton->gameObject().activeInHierarchy());
  for (const char* overlay : {"Settings", "Leaderboards"}) {
    ASSERT_TRUE(f.PressButton(overlay));
    // Each close button is named after its overlay, so Settings is closed by SettingsClose.
    ASSERT_TRUE(f.PressButton(std::string(overlay) + "Close"));
    // Shows that the menu really did come back; otherwise the two entries might be hidden only
    // because everything still is.
    EXPECT_TRUE(f.Shown("PlayNormal"));
    EXPECT_FALSE(ui.MoreGamesButton->gameObject().activeInHierarchy()) << overlay;
    EXPECT_FALSE(ui.MainBannerButton->activeSelf()) << overlay;
  }
}

// --- labels ----------------------------------------------------------------------------

TEST(MainMenuLabels, ShowTheStoredBestsUnderOneCaptionTheVersionAndInTheChosenLanguage) {
  MenuFixture f;
  // The bests and the language are put in place in the launch callback, so that the labels are
  // first written from them.
  f.Launch([&](game::GlobalVars& g) {
    auto& store = f.h.engine().store();
    store.SetInt(game::keys::kBestScore, 12);
    store.SetInt(game::keys::kExtremeBestScore, 7);
    store.SetInt(game::keys::kLastScore, 3);
    g.Language = game::Languages::GERMAN;
  });
  const game::UIController& ui = *f.ui();
  EXPECT_EQ(ui.textBest->text, "BESTE\n12");
  EXPECT_EQ(ui.textExtremeBest->text, "BESTE\n7") << "the Extreme best under the Normal caption";
  EXPECT_TRUE(ui.textExtremeBest->gameObject().activeInHierarchy());
  // The last score's label is hidden, yet its text is still filled in, so showing it would need no
  // further call.
  EXPECT_FALSE(ui.textLast->gameObject().activeSelf());
  EXPECT_EQ(ui.textLast->text, "ZULETZT\n3");
  EXPECT_EQ(ui.VersionText->text, "v" + game::BuildSettings::Get().VERSION_STRING);
}

// --- the banner slot -------------------------------------------------------------------

// Where the banner would stand: the banner when the server sent its picture, otherwise the help
// picture alone, with no blank banner button under it to press.
TEST(BannerSlot, WithoutABannerPictureTheHelpPictureTakesItsPlace) {
  MenuFixture f;
  f.Launch();
  // The menu has to be opaque first. While it fades no button is pressable, and the last check
  // would pass even with a banner there.
  f.h.Seconds(2.0);
  const game::UIController& ui = *f.ui();
  EXPECT_TRUE(ui.HelpImage->activeInHierarchy());
  EXPECT_FALSE(ui.MainBannerButton->activeSelf());
  EXPECT_FALSE(game::menu_driver::FindPressable(f.world(), "MainBanner"));
}

TEST(BannerSlot, WithABannerPictureTheBannerShowsAndTheHelpPictureGoes) {
  MenuFixture f;
  f.Launch([&](game::GlobalVars& g) {
    auto& picture = f.world().CreateObject("ServerImage0").AddComponent<engine::Image>();
    // An empty picture will do: the test needs a sprite that is not null, not one with anything in
    // it.
    picture.sprite = std::make_shared<engine::Picture>();
    // Keeps the object alive across the scene load; serverImages holds only its address.
    f.world().DontDestroyOnLoad(picture.gameObject());
    g.serverImages = {&picture};
    // The banner list, the number to show and the current index have to agree with the pictures:
    // one of each, and index 0.
    g.BannerList.resize(1);
    g.BannersToShow = 1;
    g.thisAd = 0;
  });
  f.h.Seconds(2.0);
  const game::UIController& ui = *f.ui();
  EXPECT_FALSE(ui.HelpImage->activeInHierarchy());
  EXPECT_TRUE(ui.MainBannerButton->activeSelf());
  EXPECT_TRUE(game::menu_driver::FindPressable(f.world(), "MainBanner"));
}

// --- the tutorial hint --------------------------------------------------------------

struct TutorialCase {
  const char* name;
  int normal, easy, extreme;
  bool shortHint;
};
class TutorialHint : public testing::TestWithParam<TutorialCase> {};

// Each best is judged alone, not their sum: 4, 4 and 4 make 12 and still give the long hint, while
// a single 5 gives the short one.
TEST_P(TutorialHint, IsShortOnceAnyDifficultyHasABestOfFive) {
  const TutorialCase& c = GetParam();
  MenuFixture f;
  f.Launch([&](game::GlobalVars&) {
    auto& store = f.h.engine().store();
    store.SetInt(game::keys::kBestScore, c.normal);
    store.SetInt(game::keys::kEasyBestScore, c.easy);
    store.SetInt(game::keys::kExtremeBestScore, c.extreme);
  });
  // The scene's own width and font size are read before the run starts, because the short hint
  // replaces both. The long hint must leave them as they were.
  const float fullWidth = f.ui()->tutorialSubImage->GetComponent<engine::RectTransform>()->size.x;
  const float fullFont = f.ui()->tutorialText->fontSize;
  f.StartRun();
  ASSERT_TRUE(f.Shown("Tutorial"));
  const game::UIController& ui = *f.ui();
  const float width = ui.tutorialSubImage->GetComponent<engine::RectTransform>()->size.x;
  if (c.shortHint) {
    // The quotation marks are part of the text shown.
    EXPECT_EQ(ui.tutorialText->text, "'Tap to Start'");
    EXPECT_EQ(ui.tutorialText->fontSize, 80.0f);
    EXPECT_EQ(width, 600.0f);
  } else {
    EXPECT_EQ(ui.tutorialText->text, game::Util::HelpText);
    EXPECT_EQ(ui.tutorialText->fontSize, fullFont);
    EXPECT_EQ(width, fullWidth);
  }
}
// One case lies just under the limit in every difficulty; the others reach it in exactly one, so a
// difficulty left out of the test would be noticed.
INSTANTIATE_TEST_SUITE_P(Bests, TutorialHint,
                         testing::Values(TutorialCase{"FourEverywhere", 4, 4, 4, false},
                                         TutorialCase{"FiveInNormal", 5, 0, 0, true},
                                         TutorialCase{"FiveInEasy", 0, 5, 0, true},
                                         TutorialCase{"FiveInExtreme", 0, 0, 5, true}),
                         [](const testing::TestParamInfo<TutorialCase>& row) { return std::string(row.param.name); });

// --- hidden and fading buttons ----------------------------------------------------------

TEST(PressableButtons, NoneWhileTheMenuFadesInOrOnAHiddenScreen) {
  MenuFixture f;
  f.Launch();
  game::UIController& ui = *f.ui();
  // The group that fades sits two levels above the play button, on its row.
  auto* playRow = ui.StartButton->gameObject().parent()->parent()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(playRow, nullptr);
  int fadingFrames = 0;
  // At most 120 frames, so a menu that never turns opaque fails the check after the loop instead
  // of hanging. The frame is stepped in the loop's increment, so the alpha tested is the one the
  // checks inside see.
  for (int i = 0; i < 120 && playRow->alpha < kOpaque; ++i, f.h.Frame()) {
    ++fadingFrames;
    EXPECT_FALSE(game::menu_driver::FindPressable(f.world(), "PlayNormal")) << "alpha " << playRow->alpha;
    // The remote's focus never lands on a fading button.
    engine::EventSystem::current()->Navigate(engine::NavDirection::Down);
    if (const engine::GameObject* focused = engine::EventSystem::current()->currentSelectedGameObject()) {
      EXPECT_FALSE(Fading(*focused)) << focused->name();
    }
  }
  // Guards against an empty loop: had the menu been opaque at once, none of the checks above would
  // have run.
  EXPECT_GT(fadingFrames, 30);
  EXPECT_TRUE(game::menu_driver::FindPressable(f.world(), "PlayNormal"));
  // The close button of a screen that is not up.
  EXPECT_FALSE(game::menu_driver::FindPressable(f.world(), "HelpClose"));
  EXPECT_FALSE(f.PressButton("HelpClose", 5));
  // A button under an overlay's shade cannot be reached either.
  ASSERT_TRUE(f.PressButton("Help"));
  // Help leaves the main menu's buttons shown, so it is the shade alone that keeps play from being
  // pressed here.
  EXPECT_FALSE(game::menu_driver::FindPressable(f.world(), "PlayNormal"));
}

TEST(PressableButtons, APressWhereAFadingButtonIsDoesNothing) {
  MenuFixture f;
  f.Launch();
  ASSERT_TRUE(f.WaitPressable("Settings"));
  // The point must be taken before the new fade starts, since a fading button is not found at all.
  const engine::Vec2 at = game::menu_driver::FindPressable(f.world(), "Settings")->point;
  f.ui()->DOAnimIN();  // fading in afresh
  f.h.Frame();
  // Down and up go in separate frames, as a real click does.
  for (bool down : {true, false}) {
    // The values are captured by copy, so the queued function does not depend on this loop's
    // variable.
    f.h.platform().QueueInput([at, down](engine::InputState& in) {
      if (down)
        game::menu_driver::PointerDown(in, at, false);
      else
        game::menu_driver::PointerUp(in, at, false);
    });
    f.h.Frame();
  }
  EXPECT_FALSE(f.ScreenUp(game::ScreenType::Settings));
}

// --- faults of lists shorter than the indices used ----------------------------------------

TEST(ShortLists, AreSkippedWhereTheyEnd) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) {
    // Three banners against one button and colour 5 against two colours: the indices come from the
    // state, the lists from the scene, and the lists end first.
    g.BannerList.resize(3);
    g.CurrentColor = 5;
  });
  game::UIController& ui = *f.ui();
  ui.EasyScoreList.resize(2);
  ui.MoreGamesBtns.resize(1);
  ui.Colors.resize(2);
  ui.ColorMarkers.resize(3);
  ui.LanguageMarkers.resize(1);
  ui.ButtonColors.resize(1);
  ui.HighlightButtonColors.clear();
  // Six entries end before 7, 8 and 10, which OnMainHide handles by index.
  ui.MainButtonsToHide.resize(6);
  // Four scores for two labels: the second label still gets its 8, and the remaining two scores
  // have nowhere to go.
  f.state().EasyScores = {9, 8, 7, 6};
  ui.SetScores();
  EXPECT_EQ(ui.EasyScoreList[1]->text, "8");
  ui.OnClickMoreGames();
  EXPECT_TRUE(ui.MoreGamesBtns[0]->gameObject().activeSelf());
  ui.OnClickMoreGamesClose();
  ui.ChangeBGColor();
  EXPECT_EQ(f.camera()->backgroundColor, ui.Colors[0]) << "a colour the list lacks: the default";
  // The default is only what is drawn; the player's stored choice is kept.
  EXPECT_EQ(f.state().CurrentColor, 5);
  // No expectation follows: 6 is past the end of each colour list, and the call only has to
  // return.
  ui.OnColorClicked(6);
  ui.LanguageGERMANClicked();
  // The single marker left is not German's, so it is turned off and none is lit.
  EXPECT_TRUE(ShownAt(ui.LanguageMarkers).empty());
  ui.OnMainHide(true);
  ui.OnMainHide(false);
  f.h.Seconds(1.0);  // and the menu goes on
  EXPECT_TRUE(f.PressButton("PlayNormal"));
}

// The short hint is in the player's language, and follows a change of it.
TEST(TutorialCall, IsInThePlayersLanguage) {
  MenuFixture f;
  // A best of 9 is over the limit of five, which selects the short hint.
  f.Launch([&](game::GlobalVars&) { f.h.engine().store().SetInt(game::keys::kBestScore, 9); });
  f.ui()->LanguageGERMANClicked();
  f.StartRun();
  ASSERT_TRUE(f.Shown("Tutorial"));
  EXPECT_EQ(f.ui()->tutorialText->text, "'Tippen zum Starten'");
  // The hint is already up, so the language handler itself has to rewrite it; no new run is
  // started.
  f.ui()->LanguagePORTClicked();
  EXPECT_EQ(f.ui()->tutorialText->text, "'Toque para começar'");
  f.ui()->LanguageENGLISHClicked();
  EXPECT_EQ(f.ui()->tutorialText->text, "'Tap to Start'");
}

}  // namespace
