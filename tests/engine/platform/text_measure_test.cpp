// A label is drawn exactly as tall and as wide as it is measured: the layout (and the fit of a
// grown label) relies on it.
#include "engine/platform/sdl/text_measure.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Case {
  const char* text;
  int pixels;
  int wrapWidth;
  int lines;
};

TEST(TextLines, DrawnAsMeasured) {
  if (!std::filesystem::exists(kBold)) {
    GTEST_SKIP() << "no DejaVu Sans Bold here";
  }
  if (TTF_WasInit() == 0) {
    ASSERT_EQ(TTF_Init(), 0);
  }
  TTF_Font* font = TTF_OpenFont(kBold, 20);
  ASSERT_NE(font, nullptr);
  const Case cases[] = {
      // A line that just fits, closed by '\n': SDL_ttf's own wrapping put an empty line under it.
      {"MELHOR\n0", 25, 130, 2},  {"MELHOR\n0", 27, 130, 2},
      {"MELHOR\n0", 20, 130, 2},  {"Tap or Press to change shape and pass", 24, 200, 4},
      {"ONE\n\nTWO", 24, 300, 3}, {"PLAY AGAIN", 30, 0, 1},
      {"EASY\nNORMAL", 30, 0, 2},
  };
  std::string scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.pixels << " px in " << c.wrapWidth);
    const engine::TextExtent measured = engine::MeasureText(font, c.text, c.pixels, c.wrapWidth);
    EXPECT_EQ(measured.height, c.lines * TTF_FontLineSkip(font));
    SDL_Surface* drawn = engine::RenderTextLines(font, c.text, c.wrapWidth, scratch);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->h, measured.height);
    EXPECT_EQ(drawn->w, measured.width);
    if (c.wrapWidth > 0) {
      EXPECT_LE(drawn->w, c.wrapWidth);
    }
    SDL_FreeSurface(drawn);
  }
  TTF_CloseFont(font);
}

}  // namespace
