// Every label of every screen of the game scene, in every language, upright (540x960) and wide
// (1280x720), at every text size: laid out by the real scene and measured with the game's own
// fonts the way the renderer draws them. A label fails when its text is wider or taller than its
// box (a caption over its button's edge, or a line cut off), when a word alone is wider than the
// box (it would be broken mid-word), or when the box is cut by the screen's edge. A label grown
// by Larger text is drawn as large as its box holds, never smaller than as made: so at every
// text size each label must fit at least as made.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/build_settings.hpp"
#include "core/player_preferences.hpp"
#include "core/run_statistics.hpp"
#include "engine/platform/install_paths.hpp"
#include "engine/platform/sdl/text_measure.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "scenes/game_fonts.hpp"
#include "support/analytics_collector.hpp"
#include "support/menu_fixture.hpp"
#include "support/telemetry_world.hpp"
#include "util/util.hpp"

using namespace menu_test;
using game::ScreenType;

namespace {

// The game's two fonts, opened once.
class Fonts {
 public:
  Fonts() {
    if (TTF_WasInit() == 0) TTF_Init();
    const game::FontFiles files = game::GameFonts(engine::ProgramFolder());
    regular_ = TTF_OpenFont(files.regular.c_str(), 32);
    bold_ = TTF_OpenFont(files.bold.c_str(), 32);
  }
  ~Fonts() {
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
  }
  bool ok() const { return regular_ && bold_; }

  TTF_Font* font(bool bold) const { return bold ? bold_ : regular_; }

 private:
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
};

Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

struct Layout {
  const char* name;
  engine::Vec2 display;
  int textScale;
};

// Every shown label now: its faults, one line each, into `faults`.
std::set<std::string> checked;  // every label name measured, so the test shows it saw the screens

void CheckShown(MenuFixture& f, const std::string& where, std::set<std::string>& faults) {
  engine::UiLayout layout;
  const engine::Vec2 display = f.h.platform().DisplaySize();
  layout.ForEachShown(f.world(), display, [&](const engine::UiNode& n) {
    const auto* label = n.object->GetComponent<engine::Text>();
    if (!label || !label->isActiveAndEnabled() || label->text.empty()) return;
    checked.insert(n.object->name());
    const float scale = n.canvasScale;
    const int boxWidth = static_cast<int>(std::lround(n.rect.size.x * scale));
    const int boxHeight = static_cast<int>(std::lround(n.rect.size.y * scale));
    const int wrapWidth = label->wrap ? std::max(1, boxWidth) : 0;
    // As the renderer draws it: at its size, or grown by the text size as far as its box holds.
    TTF_Font* font = TheFonts().font(label->bold);
    const int made = static_cast<int>(std::lround(label->fontSize * scale));
    int pixels = static_cast<int>(std::lround(label->ShownFontSize() * scale));
    if (pixels > made) pixels = engine::FitTextPixels(font, label->text, pixels, made, wrapWidth, boxWidth, boxHeight);
    const engine::TextExtent size = engine::MeasureText(font, label->text, pixels, wrapWidth);
    std::string fault;
    if (size.wordTooLong)
      fault = "a word is wider than its box";
    else if (size.width > boxWidth + 1)
      fault = "wider than its box";
    else if (size.height > boxHeight + 2)
      fault = "taller than its box";
    const engine::UiRect& px = n.pixels;
    // Wholly off the screen is parked there (the in-game score during the menus); partly off
    // is cut.
    const bool outside = px.max().x <= 0 || px.max().y <= 0 || px.min.x >= display.x || px.min.y >= display.y;
    if (outside) return;
    if (fault.empty() && (px.min.x < -1 || px.min.y < -1 || px.max().x > display.x + 1 || px.max().y > display.y + 1))
      fault = "its box is cut by the screen's edge";
    if (fault.empty()) return;
    faults.insert(where + " " + n.object->name() + " \"" + label->text + "\": " + fault + " (" +
                  std::to_string(size.width) + "x" + std::to_string(size.height) + " px in " +
                  std::to_string(boxWidth) + "x" + std::to_string(boxHeight) + ")");
  });
}

class CaptionFit : public testing::TestWithParam<Layout> {};

TEST_P(CaptionFit, EveryLabelOfEveryScreenFitsItsBoxInEveryLanguage) {
  ASSERT_TRUE(TheFonts().ok()) << "the game's fonts were not found";
  const Layout& l = GetParam();
  struct Pick {
    const char* name;
    void (game::UIController::*choose)();
  };
  const Pick languages[] = {{"en", &game::UIController::LanguageENGLISHClicked},
                            {"fr", &game::UIController::LanguageFRENCHClicked},
                            {"es", &game::UIController::LanguageSPANISHClicked},
                            {"de", &game::UIController::LanguageGERMANClicked},
                            {"pt", &game::UIController::LanguagePORTClicked}};
  testing_support::AnalyticsCollector collector;
  MenuFixture f;
  f.h.platform().displaySize = l.display;
  // Every row there is: with services and the answer left to the player, the usage-report row
  // and the question are built too.
  testing_support::TelemetryWorld::UseCollector(collector);
  game::BuildSettings::Get().Set("ANALYTICS_CONSENT", "ask");
  f.Launch();
  game::PlayerPreferences::SetTextScale(l.textScale);
  // Long figures where figures go.
  game::RunStatistics::RecordRun(game::Difficulties::Extreme, 12345, 3725.0);
  f.state().TotalLaunches = 1;
  game::Util::SetLastScore(888);
  f.h.Frames(150);  // the menu has flown in (the question is over it)

  game::UIController& ui = *f.ui();
  const ScreenType screens[] = {ScreenType::HelpScreen, ScreenType::MoreGames,    ScreenType::Settings,
                                ScreenType::Results,    ScreenType::Colors,       ScreenType::Pause,
                                ScreenType::Languages,  ScreenType::Leaderboards, ScreenType::Statistics,
                                ScreenType::Consent,    ScreenType::Controls};
  std::set<std::string> faults;
  for (const Pick& p : languages) {
    (ui.*p.choose)();
    ui.SetScores();
    ui.FillStatistics();
    for (engine::GameObject* s : ui.Screens)
      if (s) s->SetActive(false);
    ui.OnMainHide(false);  // the question hid the main menu's entries
    // The results shown below leave the menu's groups faded out, as before a scene reload.
    for (auto* group : {&ui.toAnimateFromTop, &ui.toAnimateHorizontaly})
      for (engine::RectTransform* rect : *group)
        if (auto* fade = rect ? rect->gameObject().GetComponent<engine::CanvasGroup>() : nullptr) fade->alpha = 1.0f;
    f.h.Frame();
    const std::string at = std::string(l.name) + " " + p.name;
    CheckShown(f, at + " main menu", faults);
    for (ScreenType type : screens) {
      engine::GameObject* root = ui.Screen(type);
      ASSERT_NE(root, nullptr);
      if (type == ScreenType::Results) {
        ui.ShowResults();
      } else {
        root->SetActive(true);
      }
      f.h.Frame();
      CheckShown(f, at + " " + root->name(), faults);
      root->SetActive(false);
      ui.OnMainHide(false);
    }
    // The tutorial hint over the road, both ways it reads.
    if (ui.TutorialImage) {
      ui.TutorialImage->SetActive(true);
      f.h.Frame();
      CheckShown(f, at + " tutorial", faults);
      ui.TutorialImage->SetActive(false);
    }
  }
  for (const char* name :
       {"PlayNormalLabel", "SettingsTitle", "MusicVolumeLabel", "UsageReportsLabel", "ColorsCloseLabel",
        "LanguageGermanLabel", "StatRunsEasyCaption", "StatTimeValue", "ConsentText", "ControlsRowShapeBindings",
        "ControlsStatus", "ResultsScore", "ResumeLabel", "HelpText", "TutorialText"})
    EXPECT_TRUE(checked.count(name)) << name << " was not measured";
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all;
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaptionFit,
                         testing::Values(Layout{"Upright", engine::Vec2(540, 960), 100},
                                         Layout{"UprightLarger", engine::Vec2(540, 960), 125},
                                         Layout{"UprightLargest", engine::Vec2(540, 960), 150},
                                         Layout{"Wide", engine::Vec2(1280, 720), 100},
                                         Layout{"WideLarger", engine::Vec2(1280, 720), 125},
                                         Layout{"WideLargest", engine::Vec2(1280, 720), 150}),
                         [](const testing::TestParamInfo<Layout>& row) { return std::string(row.param.name); });

}  // namespace
