// Every label of every screen of the game scene, in every language, upright (540x960) and wide
// (1280x720), at every text size: laid out by the real scene and measured with the game's own
// fonts the way the renderer draws them. A label fails when its text is wider or taller than its
// box (a caption over its button's edge, or a line cut off), when a word alone is wider than the
// box (it would be broken mid-word), or when the box is cut by the screen's edge. A label grown
// by Larger text is drawn as large as its box holds, never smaller than as made: so at every
// text size each label must fit at least as made. Within one screen, the text of a label must
// not run into another label's (a caption, a button's caption) unless one holds the other, nor
// over a picture beside it (a tick, an icon), nor off the card or button it sits on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/build_settings.hpp"
#include "core/player_preferences.hpp"
#include "core/run_statistics.hpp"
#include "engine/platform/install_paths.hpp"
#include "engine/platform/sdl/text_measure.hpp"
#include "engine/ui/image.hpp"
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
    const game::FontFiles files = game::GameFonts(engine::ProgramFolder());
    regular_ = engine::FontFace::Open(files.regular, 32);
    bold_ = engine::FontFace::Open(files.bold, 32);
  }
  bool ok() const { return regular_ && bold_; }

  engine::FontFace* font(bool bold) const { return bold ? bold_.get() : regular_.get(); }

 private:
  std::unique_ptr<engine::FontFace> regular_, bold_;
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

std::set<std::string> checked;  // every label name measured, so the test shows it saw the screens

// What the renderer draws for a label: the size of its text in pixels (as the renderer
// rasterises it), and whether a word alone is wider than its box. Kept per text and size.
struct Drawn {
  int width = 0;
  int height = 0;
  bool wordTooLong = false;
};
Drawn DrawnText(const engine::Text& label, int pixels, int wrapWidth) {
  static std::map<std::tuple<std::string, int, int, bool>, Drawn> seen;
  const auto key = std::make_tuple(label.text, pixels, wrapWidth, label.bold);
  if (const auto it = seen.find(key); it != seen.end()) return it->second;
  engine::FontFace* font = TheFonts().font(label.bold);
  Drawn out;
  out.wordTooLong = engine::MeasureText(font, label.text, pixels, wrapWidth).wordTooLong;
  std::string lines;
  if (SDL_Surface* surface = engine::RenderTextLines(font, label.text, wrapWidth, lines)) {
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
  }
  return seen.emplace(key, out).first->second;
}

bool IsUnder(const engine::GameObject* object, const engine::GameObject* ancestor) {
  for (; object; object = object->parent())
    if (object == ancestor) return true;
  return false;
}

// A shown label of the screen being checked: where its box is and where its text is drawn.
struct ShownLabel {
  const engine::GameObject* object;
  std::string text;
  engine::UiRect box;
  engine::UiRect drawn;
  const engine::GameObject* card = nullptr;  // the nearest drawn picture under it (a card, a button)
  engine::UiRect cardRect;
};

std::string Describe(const ShownLabel& l) { return l.object->name() + " \"" + l.text + "\""; }

std::string Pixels(const engine::UiRect& r) {
  std::ostringstream s;
  s << std::lround(r.min.x) << "," << std::lround(r.min.y) << " " << std::lround(r.size.x) << "x"
    << std::lround(r.size.y);
  return s.str();
}

// Every shown label now: its faults, one line each, into `faults`. `inScreen` says which labels
// belong to the screen checked: labels of one screen must not run into each other, nor off the
// card or button they sit on.
template <class InScreen>
void CheckShown(MenuFixture& f, const std::string& where, std::set<std::string>& faults, InScreen inScreen) {
  engine::UiLayout layout;
  const engine::Vec2 display = f.h.platform().DisplaySize();
  std::map<const engine::GameObject*, engine::UiRect> pictures;  // every drawn picture's place
  std::vector<const engine::GameObject*> screenPictures;         // ... of the screen checked
  std::vector<ShownLabel> labels;
  layout.ForEachShown(f.world(), display, [&](const engine::UiNode& n) {
    if (const auto* image = n.object->GetComponent<engine::Image>();
        image && image->isActiveAndEnabled() && image->color.a * n.alpha > 0.05f) {
      pictures[n.object] = n.pixels;
      if (inScreen(*n.object)) screenPictures.push_back(n.object);
    }
    const auto* label = n.object->GetComponent<engine::Text>();
    if (!label || !label->isActiveAndEnabled() || label->text.empty()) return;
    checked.insert(n.object->name());
    const float scale = n.canvasScale;
    const int boxWidth = static_cast<int>(std::lround(n.rect.size.x * scale));
    const int boxHeight = static_cast<int>(std::lround(n.rect.size.y * scale));
    const int wrapWidth = label->wrap ? std::max(1, boxWidth) : 0;
    // As the renderer draws it: at its size, or grown by the text size as far as its box holds.
    engine::FontFace* font = TheFonts().font(label->bold);
    const int made = static_cast<int>(std::lround(label->fontSize * scale));
    int pixels = static_cast<int>(std::lround(label->ShownFontSize() * scale));
    if (pixels > made) pixels = engine::FitTextPixels(font, label->text, pixels, made, wrapWidth, boxWidth, boxHeight);
    const Drawn size = DrawnText(*label, pixels, wrapWidth);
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
    if (!fault.empty())
      faults.insert(where + " " + n.object->name() + " \"" + label->text + "\": " + fault + " (" +
                    std::to_string(size.width) + "x" + std::to_string(size.height) + " px in " +
                    std::to_string(boxWidth) + "x" + std::to_string(boxHeight) + ")");
    if (!inScreen(*n.object)) return;
    // Where the renderer puts the text: by its alignment across the box, in the middle upright.
    ShownLabel shown{n.object, label->text, px, {}, nullptr, {}};
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    const float x = label->align == engine::TextAlign::Left    ? px.min.x
                    : label->align == engine::TextAlign::Right ? px.max().x - w
                                                               : px.min.x + (px.size.x - w) * 0.5f;
    shown.drawn = engine::UiRect{engine::Vec2(x, px.min.y + (px.size.y - h) * 0.5f), engine::Vec2(w, h)};
    // The card it sits on: the nearest drawn picture above it in the tree (pictures are
    // visited before what they hold).
    for (const engine::GameObject* up = n.object->parent(); up; up = up->parent())
      if (const auto it = pictures.find(up); it != pictures.end()) {
        shown.card = up;
        shown.cardRect = it->second;
        break;
      }
    labels.push_back(shown);
  });
  // Less than this much of two texts over each other is a glyph's edge, not a collision.
  constexpr float kSlack = 2.0f;
  for (const ShownLabel& l : labels) {
    // Off the card it sits on (a screen-wide dimmer holds anything).
    if (l.card) {
      const engine::UiRect& c = l.cardRect;
      const engine::UiRect& d = l.drawn;
      if (d.min.x < c.min.x - kSlack || d.min.y < c.min.y - kSlack || d.max().x > c.max().x + kSlack ||
          d.max().y > c.max().y + kSlack)
        faults.insert(where + " " + Describe(l) + ": its text (" + Pixels(d) + ") runs off " + l.card->name() + " (" +
                      Pixels(c) + ")");
    }
  }
  // Nor over a picture beside it (a tick, an icon): only what holds it may lie under its text.
  for (const ShownLabel& l : labels)
    for (const engine::GameObject* picture : screenPictures) {
      if (IsUnder(l.object, picture) || IsUnder(picture, l.object)) continue;
      const engine::UiRect& p = pictures[picture];
      const engine::Vec2 lo = glm::max(l.drawn.min, p.min), hi = glm::min(l.drawn.max(), p.max());
      if (hi.x - lo.x > kSlack && hi.y - lo.y > kSlack)
        faults.insert(where + " " + Describe(l) + " (" + Pixels(l.drawn) + ") runs over " + picture->name() + " (" +
                      Pixels(p) + ")");
    }
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const ShownLabel& a = labels[i];
      const ShownLabel& b = labels[j];
      // A label inside another's box is meant to be there.
      if (IsUnder(a.object, b.object) || IsUnder(b.object, a.object)) continue;
      const engine::Vec2 lo = glm::max(a.drawn.min, b.drawn.min);
      const engine::Vec2 hi = glm::min(a.drawn.max(), b.drawn.max());
      if (hi.x - lo.x > kSlack && hi.y - lo.y > kSlack)
        faults.insert(where + " " + Describe(a) + " (" + Pixels(a.drawn) + ") runs into " + Describe(b) + " (" +
                      Pixels(b.drawn) + ")");
    }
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
    // The main menu: whatever no screen holds.
    CheckShown(f, at + " main menu", faults, [&](const engine::GameObject& o) {
      for (engine::GameObject* s : ui.Screens)
        if (s && IsUnder(&o, s)) return false;
      return !IsUnder(&o, ui.TutorialImage);
    });
    for (ScreenType type : screens) {
      engine::GameObject* root = ui.Screen(type);
      ASSERT_NE(root, nullptr);
      if (type == ScreenType::Results) {
        ui.ShowResults();
      } else {
        root->SetActive(true);
      }
      f.h.Frame();
      CheckShown(f, at + " " + root->name(), faults, [root](const engine::GameObject& o) { return IsUnder(&o, root); });
      root->SetActive(false);
      ui.OnMainHide(false);
    }
    // The tutorial hint over the road, both ways it reads.
    if (ui.TutorialImage) {
      ui.TutorialImage->SetActive(true);
      f.h.Frame();
      CheckShown(f, at + " tutorial", faults,
                 [&](const engine::GameObject& o) { return IsUnder(&o, ui.TutorialImage); });
      ui.TutorialImage->SetActive(false);
    }
  }
  for (const char* name :
       {"PlayNormalLabel", "SettingsTitle", "MusicVolumeLabel", "UsageReportsLabel", "GhostLabel", "GhostOnLabel",
        "ColorsCloseLabel", "LanguageGermanLabel", "StatRunsEasyCaption", "StatTimeValue", "ConsentText",
        "ControlsRowShapeBindings", "ControlsStatus", "ResultsScore", "ResumeLabel", "HelpText", "TutorialText"})
    EXPECT_TRUE(checked.count(name)) << name << " was not measured";
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all;
}

// The two checks of one screen find what they are for: a caption moved onto the label under
// it, and a label moved off the chip it sits on.
TEST(CaptionFitChecks, FindALabelRunningIntoAnotherAndOneRunningOffItsCard) {
  ASSERT_TRUE(TheFonts().ok()) << "the game's fonts were not found";
  MenuFixture f;
  f.h.platform().displaySize = engine::Vec2(540, 960);
  f.Launch();
  f.h.Frames(150);
  auto all = [](const engine::GameObject&) { return true; };
  std::set<std::string> faults;
  CheckShown(f, "as built", faults, all);
  ASSERT_TRUE(faults.empty()) << *faults.begin();
  struct Move {
    const char* name;
    engine::Vec2 by;
    const char* fault;
  };
  const Move moves[] = {{"NormalBestCaption", engine::Vec2(0, -60), "NormalBestCaption \"NORMAL\" ("},
                        {"ExtremeBestBest", engine::Vec2(300, 0), ") runs off ExtremeBest ("}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    auto* rect = f.Object(m.name)->GetComponent<engine::RectTransform>();
    const engine::Vec2 was = rect->anchoredPosition;
    rect->anchoredPosition = was + m.by;
    faults.clear();
    CheckShown(f, "moved", faults, all);
    rect->anchoredPosition = was;
    std::string all_faults;
    for (const std::string& fault : faults) all_faults += "\n  " + fault;
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(all_faults.find(m.fault), std::string::npos) << all_faults;
  }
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
