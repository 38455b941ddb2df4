// A label is drawn exactly as tall and as wide as it is measured: the layout (and the fit of a
// grown label) relies on it.
#include "engine/platform/sdl/text_measure.hpp"
#include "engine/ui/text.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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
  const auto face = engine::FontFace::Open(kBold, 20);
  ASSERT_NE(face, nullptr);
  engine::FontFace* font = face.get();
  const Case cases[] = {
      // A line that just fits, closed by '\n': it once gained an empty line under it.
      {"MELHOR\n0", 25, 130, 2},
      {"MELHOR\n0", 27, 130, 2},
      {"MELHOR\n0", 20, 130, 2},
      {"Tap or Press to change shape and pass", 24, 200, 4},
      {"ONE\n\nTWO", 24, 300, 3},
      {"PLAY AGAIN", 30, 0, 1},
      {"EASY\nNORMAL", 30, 0, 2},
      // A pad's buttons on badges, in line with the text.
      {"\uE001 / \uE012: pause", 30, 0, 1},
      {"Esc \u00b7 \uE000 \u00b7 \uE010 \u00b7 \uE013 \u00b7 Space", 30, 160, 3},
  };
  std::string scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.pixels << " px in " << c.wrapWidth);
    const engine::TextExtent measured = engine::MeasureText(font, c.text, c.pixels, c.wrapWidth);
    EXPECT_EQ(measured.height, c.lines * font->LineSkip());
    SDL_Surface* drawn = engine::RenderTextLines(font, c.text, c.wrapWidth, scratch);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->h, measured.height);
    EXPECT_EQ(drawn->w, measured.width);
    if (c.wrapWidth > 0) {
      EXPECT_LE(drawn->w, c.wrapWidth);
    }
    SDL_FreeSurface(drawn);
  }
}

// A badge is a filled disc with its letter or symbol cut out of it: inside the disc both solid
// and cut-out pixels, outside its corners nothing.
TEST(TextLines, ABadgeIsADiscWithItsLetterOrSymbolCutOut) {
  if (!std::filesystem::exists(kBold)) {
    GTEST_SKIP() << "no DejaVu Sans Bold here";
  }
  const auto face = engine::FontFace::Open(kBold, 48);
  ASSERT_NE(face, nullptr);
  engine::FontFace* font = face.get();
  std::string scratch;
  for (const char* badge : {engine::badge::A, engine::badge::Y, engine::badge::Cross, engine::badge::Circle,
                            engine::badge::Square, engine::badge::Triangle}) {
    SCOPED_TRACE(badge);
    SDL_Surface* s = engine::RenderTextLines(font, badge, 0, scratch);
    ASSERT_NE(s, nullptr);
    auto alpha = [s](int x, int y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      return static_cast<int>((row[x] & s->format->Amask) >> s->format->Ashift);
    };
    int solid = 0, cut = 0, inDisc = 0;
    int minX = s->w, maxX = -1, minY = s->h, maxY = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (alpha(x, y) > 128) {
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    const float cx = static_cast<float>(minX + maxX) * 0.5f, cy = static_cast<float>(minY + maxY) * 0.5f,
                r = static_cast<float>(maxX - minX) * 0.5f;
    EXPECT_NEAR(maxY - minY, maxX - minX, 2) << "round";
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy < r * r * 0.5f) {
          ++inDisc;
          if (alpha(x, y) > 192) ++solid;
          if (alpha(x, y) < 64) ++cut;
        }
      }
    EXPECT_GT(solid, inDisc / 4) << "a filled disc";
    EXPECT_GT(cut, inDisc / 20) << "with its letter or symbol cut out";
    EXPECT_LT(alpha(minX, minY), 64) << "round, not square";
    SDL_FreeSurface(s);
  }
}

}  // namespace
