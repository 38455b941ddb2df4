// The game's font files drawn with FreeType: opening, metrics, broken text, line alignment and
// the bolder style, with the fonts the game ships with.
#include "engine/platform/sdl/font_face.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

int Alpha(SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  return static_cast<int>(row[x] >> 24);
}

// The first and last columns with any coverage in rows [top, bottom).
std::pair<int, int> InkColumns(SDL_Surface* s, int top, int bottom) {
  int first = s->w, last = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < s->w; ++x)
      if (Alpha(s, x, y) > 0) first = std::min(first, x), last = std::max(last, x);
  return {first, last};
}

class FontFaceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kRegular) || !std::filesystem::exists(kBold)) GTEST_SKIP() << "no DejaVu Sans here";
  }
};

TEST_F(FontFaceTest, WhatIsNotAScalableFontIsRefusedSayingWhy) {
  const std::filesystem::path notFont = std::filesystem::temp_directory_path() / "font_face_test_not_a_font.ttf";
  std::ofstream(notFont) << "not a font at all";
  struct Case {
    std::string path;
    int pixels;
  };
  const Case cases[] = {{"/nonexistent/DejaVuSans.ttf", 32}, {notFont.string(), 32}, {kRegular, 0}, {kRegular, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " at " + std::to_string(c.pixels));
    std::string why;
    EXPECT_EQ(engine::FontFace::Open(c.path, c.pixels, &why), nullptr);
    EXPECT_FALSE(why.empty());
  }
  std::filesystem::remove(notFont);
}

TEST_F(FontFaceTest, MetricsGrowWithTheSizeAndAFailedSizeKeepsThePresentOne) {
  auto font = engine::FontFace::Open(kRegular, 12);
  ASSERT_NE(font, nullptr);
  int lastSkip = 0;
  for (int px : {12, 20, 32, 48, 96}) {
    SCOPED_TRACE(px);
    ASSERT_TRUE(font->SetPixels(px));
    EXPECT_EQ(font->Pixels(), px);
    EXPECT_GT(font->Ascent(), 0);
    EXPECT_LT(font->Ascent(), font->Height());
    EXPECT_GE(font->LineSkip(), font->Height());
    EXPECT_GT(font->LineSkip(), lastSkip);
    lastSkip = font->LineSkip();
    EXPECT_EQ(font->Measure("HELLO").height, font->Height()) << "a line of capitals is as tall as the font";
    EXPECT_GE(font->Measure("Hgy").height, font->Height());
  }
  EXPECT_FALSE(font->SetPixels(0));
  EXPECT_EQ(font->Pixels(), 96);
}

// A broken UTF-8 sequence is one replacement character (U+FFFD), never a read past the text.
TEST_F(FontFaceTest, BrokenTextIsDrawnAsReplacementCharacters) {
  auto font = engine::FontFace::Open(kRegular, 24);
  ASSERT_NE(font, nullptr);
  const int replacement = font->Width("\xEF\xBF\xBD");
  ASSERT_GT(replacement, 0);
  const char* const broken[] = {
      "\xFF",              // never a lead byte
      "\xC3",              // cut short at the end
      "\xE2\x82",          // cut short, two of three
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\x80",              // a continuation alone
  };
  for (const char* text : broken) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_EQ(font->Width(text), replacement);
    SDL_Surface* drawn = font->RenderLine(text);
    ASSERT_NE(drawn, nullptr);
    SDL_FreeSurface(drawn);
  }
  EXPECT_EQ(font->Width(""), 0);
  EXPECT_EQ(font->RenderLine(""), nullptr);
  EXPECT_EQ(font->RenderLines(""), nullptr);
}

// Lines of a label sit left, centred or right within the widest one, a line skip apart.
TEST_F(FontFaceTest, LinesAreAlignedWithinTheWidest) {
  auto font = engine::FontFace::Open(kBold, 30);
  ASSERT_NE(font, nullptr);
  const int skip = font->LineSkip();
  struct Case {
    engine::LineAlign align;
    const char* name;
  };
  for (const Case c : {Case{engine::LineAlign::Left, "left"}, Case{engine::LineAlign::Center, "centre"},
                       Case{engine::LineAlign::Right, "right"}}) {
    SCOPED_TRACE(c.name);
    font->SetAlign(c.align);
    SDL_Surface* s = font->RenderLines("WWWWWW\nI\n\nI");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, font->Width("WWWWWW"));
    EXPECT_EQ(s->h, 4 * skip);
    const auto [first, last] = InkColumns(s, skip, 2 * skip);
    ASSERT_GE(last, first) << "the short line is drawn";
    const int middle = (first + last) / 2;
    if (c.align == engine::LineAlign::Left) {
      EXPECT_LT(first, s->w / 8);
    } else if (c.align == engine::LineAlign::Center) {
      EXPECT_NEAR(middle, s->w / 2, 3);
    } else {
      EXPECT_GT(last, s->w - s->w / 8);
    }
    EXPECT_EQ(InkColumns(s, 2 * skip, 3 * skip).second, -1) << "the empty line stays empty";
    EXPECT_EQ(InkColumns(s, 3 * skip, 4 * skip), InkColumns(s, skip, 2 * skip)) << "the same line draws alike";
    SDL_FreeSurface(s);
  }
}

// Bolder smears each glyph right by a tenth of the em on the regular face; the bold face is
// bold already and draws as it is.
TEST_F(FontFaceTest, BolderWidensTheRegularFaceOnly) {
  for (const char* path : {kRegular, kBold}) {
    SCOPED_TRACE(path);
    auto font = engine::FontFace::Open(path, 40);
    ASSERT_NE(font, nullptr);
    const bool boldFace = font->IsBoldFace();
    EXPECT_EQ(boldFace, std::string(path) == kBold);
    const int plain = font->Width("A");
    font->SetBolder(true);
    EXPECT_EQ(font->Bolder(), !boldFace);
    if (boldFace) {
      EXPECT_EQ(font->Width("A"), plain);
    } else {
      EXPECT_GT(font->Width("A"), plain);
      EXPECT_LE(font->Width("A"), plain + 40 / 10);
    }
    font->SetBolder(false);
    EXPECT_EQ(font->Width("A"), plain);
  }
}

}  // namespace
