// The main menu's layout on displays of every shape: the real game scene, headless, laid out
// by the same walk the renderer draws with. Nothing overlaps and nothing leaves the display,
// each row's buttons are of one width with even gaps, the social entry is in the middle when
// it is alone in its row, and the help panel is solid with text a player can read.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "support/menu_fixture.hpp"

using namespace menu_test;

namespace {

struct Display {
  const char* name;
  engine::Vec2 size;
};
// Phones, near-square windows, tablets both ways, televisions and an ultra-wide window.
const Display kDisplays[] = {
    {"540x960", {540, 960}},   {"1080x2400", {1080, 2400}}, {"800x900", {800, 900}},
    {"768x1024", {768, 1024}}, {"1024x1024", {1024, 1024}}, {"1024x768", {1024, 768}},
    {"1280x720", {1280, 720}}, {"1920x1080", {1920, 1080}}, {"2560x1080", {2560, 1080}},
};

// What the main menu shows, each a rectangle that must keep clear of the others.
const char* const kEntries[] = {"TitlePlate", "HelpImage",    "PlayNormal", "PlayEasy", "PlayExtreme", "Help",
                                "Settings",   "Leaderboards", "MoreGames",  "Facebook", "Version"};
// The rows of buttons, left to right.
const std::vector<std::vector<std::string>> kRows = {
    {"PlayEasy", "PlayExtreme"}, {"Help", "Settings", "Leaderboards"}, {"MoreGames", "Facebook"}};

void PrintTo(const Display& d, std::ostream* os) { *os << d.name; }

// A display, and whether more games is offered (it is hidden without the server's content).
using Case = std::tuple<Display, bool>;

class MenuOn : public testing::TestWithParam<Case> {
 protected:
  // The menu at rest on the display.
  void SetUp() override {
    f.h.platform().displaySize = display;
    f.Launch([this](game::GlobalVars& g) { g.ServerError = !moreGames; });
    ASSERT_TRUE(f.WaitPressable("PlayNormal"));
    ASSERT_TRUE(f.WaitPressable("Facebook"));
    f.h.Frames(90);  // every row home
  }
  std::optional<engine::UiRect> Rect(const std::string& name) const {
    const engine::GameObject* o = f.Object(name);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    return engine::UiLayout::ScreenRect(*o, display);
  }
  const engine::Vec2 display = std::get<0>(GetParam()).size;
  const bool moreGames = std::get<1>(GetParam());
  MenuFixture f;
};

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_P(MenuOn, NothingOverlapsOrLeavesTheDisplay) {
  {
    std::vector<std::pair<std::string, engine::UiRect>> shown;
    for (const char* name : kEntries)
      if (const auto r = Rect(name)) shown.emplace_back(name, *r);
    ASSERT_GE(shown.size(), moreGames ? 11u : 10u) << "not every entry is shown";
    for (const auto& [name, r] : shown) {
      EXPECT_GE(r.min.x, 0.0f) << name;
      EXPECT_GE(r.min.y, 0.0f) << name;
      EXPECT_LE(r.max().x, display.x) << name;
      EXPECT_LE(r.max().y, display.y) << name;
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(shown[i].second, shown[j].second)) << shown[i].first << " and " << shown[j].first;
  }
}

TEST_P(MenuOn, EachRowIsEvenAndTheSocialEntryIsCentredWhenAlone) {
  {
    const float middle = Rect("PlayNormal")->center().x;
    for (const auto& row : kRows) {
      std::vector<engine::UiRect> rects;
      for (const std::string& name : row)
        if (const auto r = Rect(name)) rects.push_back(*r);
      ASSERT_FALSE(rects.empty());
      // One width, gaps of one size, the row centred under play.
      for (const auto& r : rects) EXPECT_NEAR(r.size.x, rects.front().size.x, 0.5f) << row.front();
      for (std::size_t i = 2; i < rects.size(); ++i)
        EXPECT_NEAR(rects[i].min.x - rects[i - 1].max().x, rects[1].min.x - rects[0].max().x, 0.5f) << row.front();
      EXPECT_NEAR((rects.front().min.x + rects.back().max().x) * 0.5f, middle, 0.5f) << row.front();
    }
    EXPECT_EQ(Rect("MoreGames").has_value(), moreGames);
  }
}

TEST_P(MenuOn, TheHelpPanelIsSolidAndItsTextAtLeastSixteenPixels) {
  ASSERT_TRUE(Rect("HelpImage").has_value()) << "without a banner the help panel shows";
  const auto* panel = f.Object("HelpImage")->GetComponent<engine::Image>();
  EXPECT_EQ(panel->color.a, 1.0f);
  const auto* canvas = f.Object("Canvas")->GetComponent<engine::Canvas>();
  const float pixels = f.ui()->HelpImageText->fontSize * canvas->ScaleFor(display);
  EXPECT_GE(pixels, 16.0f);
  // The three shapes stand beside the text, not under it.
  const auto text = Rect("HelpImageText");
  ASSERT_TRUE(text.has_value());
  for (int i = 0; i < 3; ++i) {
    const auto icon = Rect("HelpIcon" + std::to_string(i));
    ASSERT_TRUE(icon.has_value());
    EXPECT_LE(icon->max().x, text->min.x);
    EXPECT_FALSE(Overlap(*icon, *text));
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, MenuOn, testing::Combine(testing::ValuesIn(kDisplays), testing::Bool()),
                         [](const testing::TestParamInfo<Case>& p) {
                           return std::string("d") + std::get<0>(p.param).name +
                                  (std::get<1>(p.param) ? "WithMoreGames" : "Offline");
                         });

}  // namespace
