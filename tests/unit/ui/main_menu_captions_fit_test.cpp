// Every caption of the main menu's buttons, in every language and in both orientations, fits
// its button with room to spare at the rounded ends: measured with the game's own font, as the
// renderer draws it, against the button's place in the real game scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/install_paths.hpp"
#include "engine/platform/sdl/font_face.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "scenes/game_fonts.hpp"
#include "support/menu_fixture.hpp"

using namespace menu_test;

namespace {

const char* const kButtons[] = {"PlayNormal", "PlayEasy",     "PlayExtreme", "Help",
                                "Settings",   "Leaderboards", "MoreGames",   "Facebook"};

// A caption keeps this much of the button's height clear at each end, where the pill rounds off.
constexpr float kEndRoom = 0.3f;

struct Font {
  explicit Font(const std::string& path) : font(engine::FontFace::Open(path, 32)) {}
  // The caption's width and height in pixels at that size.
  engine::Vec2 Size(const std::string& text, int pixels) const {
    font->SetPixels(pixels);
    const engine::FontFace::LineBox box = font->Measure(text);
    return engine::Vec2(static_cast<float>(box.width), static_cast<float>(box.height));
  }
  std::unique_ptr<engine::FontFace> font;
};

struct Orientation {
  const char* name;
  engine::Vec2 display;  // the reference canvas, so a canvas unit is a pixel
};

TEST(MainMenuCaptions, FitTheirButtonsInEveryLanguageBothWays) {
  const game::FontFiles fonts = game::GameFonts(engine::ProgramFolder());
  Font bold(fonts.bold);
  ASSERT_NE(bold.font, nullptr) << "the game's bold font is not installed: " << fonts.bold;
  const Orientation orientations[] = {{"upright", {1080, 1920}}, {"wide", {1920, 1080}}};
  for (const Orientation& o : orientations) {
    SCOPED_TRACE(o.name);
    MenuFixture f;
    f.h.platform().displaySize = o.display;
    f.Launch();
    ASSERT_TRUE(f.WaitPressable("PlayNormal"));
    using Pick = void (game::UIController::*)();
    const std::pair<const char*, Pick> languages[] = {
        {"English", &game::UIController::LanguageENGLISHClicked},
        {"French", &game::UIController::LanguageFRENCHClicked},
        {"Spanish", &game::UIController::LanguageSPANISHClicked},
        {"German", &game::UIController::LanguageGERMANClicked},
        {"Portuguese", &game::UIController::LanguagePORTClicked},
    };
    for (const auto& [language, pick] : languages) {
      SCOPED_TRACE(language);
      (f.ui()->*pick)();
      f.h.Frame();
      for (const char* name : kButtons) {
        const engine::GameObject* button = f.Object(name);
        ASSERT_NE(button, nullptr) << name;
        const auto* label = button->GetComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr) << name;
        const auto rect = engine::UiLayout::ScreenRect(*button, o.display);
        ASSERT_TRUE(rect.has_value()) << name;
        ASSERT_TRUE(label->bold) << name;
        const engine::Vec2 text = bold.Size(label->text, static_cast<int>(std::lround(label->fontSize)));
        EXPECT_LE(text.x, rect->size.x - 2.0f * kEndRoom * rect->size.y)
            << name << " \"" << label->text << "\" is " << text.x << " wide in a button of " << rect->size.x << " x "
            << rect->size.y;
        EXPECT_LE(text.y, rect->size.y) << name << " \"" << label->text << "\"";
      }
    }
  }
}

}  // namespace
