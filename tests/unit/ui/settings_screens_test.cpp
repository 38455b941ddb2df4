// The settings screens of the real game scene, pressed as a player would: languages, the
// background colours, sound and music.
#include <gtest/gtest.h>

#include "core/settings_keys.hpp"
#include "support/menu_fixture.hpp"
#include "util/util.hpp"

using namespace menu_test;
using game::Languages;
using LanguageType = game::Util::LanguageType;

namespace {

// Keeps the order of the trace, so comparing the result with a whole list checks the wording, the
// count and which sink reported first. Reports about anything else, such as opened screens, are
// dropped.
std::vector<std::string> LanguageReports(const MenuFixture& f, std::size_t from) {
  std::vector<std::string> out;
  for (const std::string& r : f.ReportsSince(from))
    if (r.find("Language Selected") != std::string::npos) out.push_back(r);
  return out;
}

// The ASSERT macros return from the function they stand in without a value, so this helper has to
// stay void.
void OpenLanguages(MenuFixture& f) {
  ASSERT_TRUE(f.PressButton("Settings"));
  ASSERT_TRUE(f.PressButton("Languages"));
  ASSERT_TRUE(f.ScreenUp(game::ScreenType::Languages));
}

// One row per language button. The saved value and the text table number the languages differently
// (Spanish is 1 in the first and 2 in the second), so a row names both and neither can be worked
// out from the other by a cast.
struct LanguageCase {
  const char* button;
  Languages launchedIn;  // a different language, so the choice is news to both sinks
  Languages stored;
  LanguageType texts;  // also the marker's position
  // Just the opening words of the help text, enough to tell the languages apart; the rest can be
  // reworded without touching the rows.
  const char* helpStart;
  // The full list expected, in order: a sink left out of a row must stay silent for that language.
  std::vector<std::string> reports;
};

class LanguageButtons : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageButtons, StoreTheLanguageMarkItLoadItsTextsAndReportIt) {
  const LanguageCase& c = GetParam();
  MenuFixture f;
  f.Launch([&](game::GlobalVars& g) { g.Language = c.launchedIn; });
  OpenLanguages(f);
  // Marked after the launch and the way through the menus, so what is counted below comes from the
  // press alone.
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton(c.button));
  EXPECT_EQ(f.state().Language, c.stored);
  EXPECT_EQ(game::Util::Language, c.texts);
  // Comparing with a one-element list checks two things: the right marker shows and no other one
  // does. For Spanish the list is {2}, although the state stores 1.
  EXPECT_EQ(ShownAt(f.ui()->LanguageMarkers), std::vector<int>{static_cast<int>(c.texts)})
      << "one marker, at the text table's position";
  EXPECT_TRUE(f.ui()->HelpText->text.starts_with(c.helpStart)) << f.ui()->HelpText->text;
  EXPECT_EQ(f.ui()->HelpImageText->text, f.ui()->HelpText->text);
  // The label may carry more after the caption, so only as many characters as the caption has are
  // compared. A label shorter than the caption yields a shorter string and fails.
  EXPECT_EQ(f.ui()->textBest->text.substr(0, game::Util::BestText.size()), game::Util::BestText)
      << "the main menu's captions follow at once";
  EXPECT_EQ(LanguageReports(f, from), c.reports);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryLanguage, LanguageButtons,
    testing::Values(
        LanguageCase{"LanguageEnglish", Languages::GERMAN, Languages::ENGLISH, LanguageType::ENGLISH, "Tap or Press",
                     {"ga event Language Selected: ENGLISH", "fb event Language Selected: ENGLISH"}},
        // Spanish: saved as 1, marked at 2, reported to Google Analytics only.
        LanguageCase{"LanguageSpanish", Languages::ENGLISH, Languages::SPANISH, LanguageType::SPANISH, "Toca o",
                     {"ga event Language Selected: SPANISH"}},
        LanguageCase{"LanguageFrench", Languages::ENGLISH, Languages::FRENCH, LanguageType::FRENCH, "Donnez une",
                     {"ga event Language Selected: FRENCH", "fb event Language Selected: FRENCH"}},
        LanguageCase{"LanguagePortuguese", Languages::ENGLISH, Languages::PORTUGUESE, LanguageType::PORT, "Toque ou",
                     {"ga event Language Selected: PORT", "fb event Language Selected: PORT"}},
        LanguageCase{"LanguageGerman", Languages::ENGLISH, Languages::GERMAN, LanguageType::GERMAN, "Tippen oder",
                     {"ga event Language Selected: GERMAN", "fb event Language Selected: GERMAN"}}),
    [](const testing::TestParamInfo<LanguageCase>& row) { return std::string(row.param.button); });
// clang-format on

TEST(LanguageRepeats, TheSameLanguageTwiceIsReportedOncePerSink) {
  MenuFixture f;
  f.Launch();
  OpenLanguages(f);
  // A single mark covers both presses, so a repeat from either sink would make the list below
  // longer than two.
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("LanguageGerman"));
  // Pressed again without reopening anything: choosing a language leaves the picker up.
  ASSERT_TRUE(f.PressButton("LanguageGerman"));
  EXPECT_EQ(LanguageReports(f, from),
            (std::vector<std::string>{"ga event Language Selected: GERMAN", "fb event Language Selected: GERMAN"}));
}

// The saved value is a plain int, because rows such as -1 and 5 stand for no known language and
// must end up as English.
struct StoredLanguage {
  int stored;
  LanguageType shown;
};
class StoredLanguages : public testing::TestWithParam<StoredLanguage> {};

// Every load of the game scene applies the saved language, and its first frame applies it again.
TEST_P(StoredLanguages, SurviveTheFirstFrameAndUnknownOnesGiveEnglish) {
  MenuFixture f;
  f.Launch([&](game::GlobalVars& g) { g.Language = static_cast<Languages>(GetParam().stored); });
  // Enough frames to get past the first one, so a language set right at load but lost when it is
  // applied again would be caught.
  f.h.Frames(3);
  EXPECT_EQ(game::Util::Language, GetParam().shown);
  EXPECT_EQ(ShownAt(f.ui()->LanguageMarkers), std::vector<int>{static_cast<int>(GetParam().shown)});
}
INSTANTIATE_TEST_SUITE_P(Stored, StoredLanguages,
                         testing::Values(StoredLanguage{2, LanguageType::FRENCH},
                                         StoredLanguage{1, LanguageType::SPANISH},
                                         StoredLanguage{-1, LanguageType::ENGLISH},
                                         StoredLanguage{5, LanguageType::ENGLISH}),
                         [](const testing::TestParamInfo<StoredLanguage>& row) {
                           // GoogleTest allows no minus sign in a test name, so -1 becomes
                           // "Minus1" while 5 stays "5".
                           const int v = row.param.stored;
                           return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v);
                         });

// --- colours ------------------------------------------------------------------

TEST(ColorButtons, PinkSetsTheBackgroundTheMarkerAndTheButtonSetAndReportsToGoogleOnly) {
  MenuFixture f;
  f.Launch();
  ASSERT_TRUE(f.PressButton("Settings"));
  ASSERT_TRUE(f.PressButton("Colors"));
  ASSERT_TRUE(f.ScreenUp(game::ScreenType::Colors));
  EXPECT_FALSE(f.ScreenUp(game::ScreenType::Settings)) << "the picker replaces the settings screen";
  // Starts the button set at 0, so that the 1 expected after the press has to come from the press.
  f.state().ColorIndex = 0;
  const auto* play = f.Object("PlayNormal")->GetComponent<engine::Button>();
  // A copy, not a reference: the press rewrites the button's colours, and the old pressed and
  // selected ones are needed for comparison afterwards.
  const engine::ColorBlock before = play->colors;
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("ColorSwatch3"));
  game::UIController& ui = *f.ui();
  EXPECT_EQ(f.state().CurrentColor, 3);
  EXPECT_EQ(f.camera()->backgroundColor, ui.Colors[3]);
  EXPECT_EQ(ShownAt(ui.ColorMarkers), std::vector<int>{3});
  // The swatch and the button set are numbered apart: swatch 3 selects background 3 and marker 3,
  // but button set 1, which is why the button colours below are read at 1.
  EXPECT_EQ(f.state().ColorIndex, 1);
  std::vector<std::string> colorReports;
  for (const std::string& r : f.ReportsSince(from))
    if (r.find("Color BG") != std::string::npos) colorReports.push_back(r);
  EXPECT_EQ(colorReports, std::vector<std::string>{"ga event Color BG Selected: Pink"});
  EXPECT_EQ(f.Since(from, "sfx").size(), 1u) << "sound is on: one click";
  // Only normal and highlighted change; the title plate always takes entry 2.
  EXPECT_EQ(play->colors.normalColor, ui.ButtonColors[1]);
  EXPECT_EQ(play->colors.highlightedColor, ui.HighlightButtonColors[1]);
  EXPECT_EQ(play->colors.pressedColor, before.pressedColor);
  EXPECT_EQ(play->colors.selectedColor, before.selectedColor);
  EXPECT_EQ(ui.PanelsToChange[0]->GetComponent<engine::Image>()->color, ui.ButtonColors[2]);
}

// Saved colours that match no swatch, on both sides of the valid range.
class StoredColorOutOfRange : public testing::TestWithParam<int> {};

TEST_P(StoredColorOutOfRange, ShowsTheDefaultBackgroundNoMarkerAndKeepsTheStoredValue) {
  const int stored = GetParam();
  MenuFixture f;
  f.Launch([&](game::GlobalVars& g) {
    g.CurrentColor = stored;
    g.ColorIndex = 0;
  });
  game::UIController& ui = *f.ui();
  EXPECT_EQ(f.camera()->backgroundColor, ui.Colors[0]);
  EXPECT_EQ(f.state().ColorIndex, 0) << "an unknown colour leaves the button set alone";
  // Paints the camera black first, so the next check depends on ChangeBGColor and not on the
  // colour left from the launch.
  f.camera()->backgroundColor = engine::Color(0, 0, 0);
  ui.ChangeBGColor();  // as every activation does
  EXPECT_EQ(f.camera()->backgroundColor, ui.Colors[0]);
  ASSERT_TRUE(f.PressButton("Settings"));
  ASSERT_TRUE(f.PressButton("Colors"));
  // The fallback background is shown without its marker, since the player never chose it.
  EXPECT_TRUE(ShownAt(ui.ColorMarkers).empty());
  ASSERT_TRUE(f.PressButton("ColorsClose"));
  // A run start saves the state: the stored choice goes back to disk as it was.
  f.StartRun();
  EXPECT_EQ(f.state().CurrentColor, stored);
  // The fallback of 0 differs from every value tested, so a key missing from the store fails here
  // too.
  EXPECT_EQ(f.h.engine().store().GetInt(game::keys::kCurrentColor, 0), stored);
}
INSTANTIATE_TEST_SUITE_P(Stored, StoredColorOutOfRange, testing::Values(9, -1, 7),
                         [](const testing::TestParamInfo<int>& row) {
                           return row.param < 0 ? "Minus" + std::to_string(-row.param) : std::to_string(row.param);
                         });

// --- sound and music ------------------------------------------------------------

TEST(SoundAndMusic, TheLabelNamesTheNextActionAndOnlyTurningSoundOnClicks) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) { g.Difficulty = game::Difficulties::Extreme; });
  ASSERT_TRUE(f.PressButton("Settings"));
  game::UIController& ui = *f.ui();
  EXPECT_EQ(ui.SoundText->text, "TURN SFX OFF");
  // The mark is moved before the second press, so each press is judged by its own sounds and
  // reports.
  std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("Sound"));
  EXPECT_FALSE(f.state().soundsOn);
  EXPECT_EQ(ui.SoundText->text, "TURN SFX ON");
  EXPECT_TRUE(f.Since(from, "sfx").empty()) << "turning sound off is silent";
  EXPECT_FALSE(ui.SoundOn->activeSelf());
  EXPECT_TRUE(ui.SoundOff->activeSelf());
  from = f.Mark();
  ASSERT_TRUE(f.PressButton("Sound"));
  EXPECT_EQ(ui.SoundText->text, "TURN SFX OFF");
  EXPECT_EQ(f.Since(from, "sfx").size(), 1u);
  // The reports are not filtered here: turning sound back on must send these two and nothing else.
  EXPECT_EQ(f.ReportsSince(from),
            (std::vector<std::string>{"ga event Sound Toggle: True", "fb event Sound Toggle: True"}));

  ASSERT_TRUE(f.PressButton("Music"));
  EXPECT_EQ(ui.MusicText->text, "TURN MUSIC ON");
  EXPECT_EQ(f.trace.Of("music").back()["op"], "stop");
  ASSERT_TRUE(f.PressButton("Music"));
  EXPECT_EQ(ui.MusicText->text, "TURN MUSIC OFF");
  const auto music = f.trace.Of("music").back();
  EXPECT_EQ(music["op"], "play");
  // The index follows the difficulty set at launch, so changing that setting above changes the
  // number expected here.
  EXPECT_EQ(music["index"], 1) << "the last run was Extreme";
}

}  // namespace
