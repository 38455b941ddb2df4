/*
 * Turns UTF-8 text into white ARGB8888 surfaces whose alpha is glyph coverage. Layout is the one
 * walk over a line: Measure runs it for the box alone, and DrawLine runs it again with Blit as the
 * visitor, so measured and drawn positions agree. Metrics feeds that walk from a small cache,
 * which a change of size or boldness must invalidate. FreeType's glyph slot is shared by Metrics
 * and Blit, each load overwriting the last.
 */
#include "engine/platform/sdl/font_face.hpp"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// FreeType's 26.6 fixed point (1/64 pixel) to whole pixels, down and up.
int Floor64(long v) { return static_cast<int>((v & -64) / 64); }
// Masking with -64 rounds towards minus infinity, so -1 gives -1 where plain division would give
// 0. Adding 63 first rounds up: 64 gives 1, 65 gives 2.
int Ceil64(long v) { return Floor64(v + 63); }

// Metrics and Blit must load with the same flags, or the boxes would not fit the pixels drawn.
constexpr FT_Int32 kLoad = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
constexpr std::uint32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text at `at` (moved past it); U+FFFD for a broken sequence.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(s[at++]);
  if (lead < 0x80) return lead;
  int more = 0;
  std::uint32_t c = 0;
  if ((lead & 0xE0) == 0xC0) {
    more = 1, c = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2, c = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3, c = lead & 0x07u;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < more; ++i) {
    // The offending byte is not consumed, so it starts the next code point: C3 41 gives U+FFFD,
    // then 'A'.
    if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (static_cast<unsigned char>(s[at++]) & 0x3Fu);
  }
  // A value that fits a shorter sequence is refused: C0 80 decodes to 0, below 0x80. Surrogates
  // and values past U+10FFFF are refused next.
  const bool overlong = (more == 1 && c < 0x80) || (more == 2 && c < 0x800) || (more == 3 && c < 0x10000);
  if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  return c;
}

// An ARGB8888 surface of white with no coverage yet.
SDL_Surface* BlankSurface(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  // Colour is set once, with alpha 0; Blit afterwards touches only the alpha bits.
  if (s) SDL_FillRect(s, nullptr, 0x00FFFFFFu);
  return s;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int pixels, std::string* why) {
  auto fail = [why](const std::string& text) {
    if (why) *why = text;
    return std::unique_ptr<FontFace>();
  };
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return fail("FreeType could not start");
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(library);
    return fail("cannot open font " + path);
  }
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return fail("not a scalable font: " + path);
  }
  // Unicode, the full range when the font has it.
  bool chosen = false;
  for (int i = 0; i < face->num_charmaps && !chosen; ++i)
    if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 10)
      chosen = FT_Set_Charmap(face, face->charmaps[i]) == 0;
  if (!chosen) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // From here the object owns both handles, so a refused size below frees them through the
  // destructor.
  std::unique_ptr<FontFace> font(new FontFace(library, face));
  if (!font->SetPixels(pixels)) return fail("font refuses the size " + std::to_string(pixels) + ": " + path);
  return font;
}

FontFace::FontFace(FT_Library library, FT_Face face) : library_(library), face_(face) {}

FontFace::~FontFace() {
  // The face goes first: closing the library destroys its remaining faces, which would leave this
  // handle dangling.
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

bool FontFace::IsBoldFace() const { return (face_->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

bool FontFace::SetPixels(int pixels) {
  if (pixels <= 0) return false;
  if (pixels == pixels_) return true;
  // Zero resolution means 72 dpi, where a point is a pixel, so the size is simply pixels in 26.6.
  // Zero width means the same as the height.
  if (FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixels) * 64, 0, 0) != 0) {
    if (pixels_ > 0) FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixels_) * 64, 0, 0);
    return false;
  }
  pixels_ = pixels;
  UpdateMetrics();
  return true;
}

void FontFace::SetBolder(bool bolder) {
  bolder = bolder && !IsBoldFace();
  if (bolder == bolder_) return;
  bolder_ = bolder;
  // Cached widths include the smear, so they are stale once it changes.
  for (Glyph& g : cache_) g.measured = false;
}

void FontFace::UpdateMetrics() {
  const FT_Fixed scale = face_->size->metrics.y_scale;
  ascent_ = Ceil64(FT_MulFix(face_->ascender, scale));
  // The descender is normally negative in font units, so subtracting it adds the depth below the
  // baseline.
  height_ = Ceil64(FT_MulFix(face_->ascender - face_->descender, scale));
  lineSkip_ = Ceil64(FT_MulFix(face_->height, scale));
  // Whole division: 24 pixels smear by 2, and below 10 pixels the bolder style adds nothing.
  overhang_ = face_->size->metrics.y_ppem / 10;
  for (Glyph& g : cache_) g.measured = false;
}

const FontFace::Glyph* FontFace::Metrics(std::uint32_t index) {
  // Each index has one slot, so with 256 slots glyphs 44 and 300 evict each other; the index
  // comparison tells them apart. The returned pointer holds good only until the next call.
  Glyph& g = cache_[index % cache_.size()];
  if (g.measured && g.index == index) return &g;
  if (FT_Load_Glyph(face_, index, kLoad) != 0) return nullptr;
  const FT_GlyphSlot slot = face_->glyph;
  g.index = index;
  g.measured = true;
  // The advance as designed, scaled but not hinted (hinting would round each to a pixel):
  // 16.16 to 26.6.
  FT_Fixed advance = 0;
  FT_Get_Advance(face_, index, kLoad, &advance);
  // Drops ten fraction bits, adding half a unit to round: 10.5 pixels is 688128 in 16.16 and
  // becomes 672 in 26.6.
  g.advance = static_cast<int>((advance + (1 << 9)) >> 10);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(slot->bitmap.width);
  g.rows = static_cast<int>(slot->bitmap.rows);
  // With no bitmap box in the slot, the outline's metrics give one, rounded outwards: bearing 70
  // and width 100 span 70 to 170, so left is 1 and width 3 - 1 = 2.
  if (g.left == 0 && g.top == 0 && g.width == 0 && g.rows == 0) {
    const FT_Glyph_Metrics& m = slot->metrics;
    const int top = Floor64(m.horiBearingY);
    g.left = Floor64(m.horiBearingX);
    g.width = Ceil64(m.horiBearingX + m.width) - g.left;
    g.top = top;
    g.rows = Ceil64(m.height);
  }
  if (bolder_) g.width += overhang_;
  return &g;
}

// Walks the line's glyphs with the pen, calling `visit(index, penX)` (1/64 pixel from the
// line's start) for each, and gives the line's box.
template <typename Visit>
FontFace::LineBox FontFace::Layout(std::string_view line, Visit&& visit) {
  // Starting from the pen's origin and the font's full height means glyphs can only enlarge the
  // box.
  int minX = 0, maxX = 0, minY = 0, maxY = height_;
  long pen = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::uint32_t c = NextCodePoint(line, at);
    if (c == 0xFEFF || c == 0xFFFE) continue;  // byte order marks take no room
    const std::uint32_t index = FT_Get_Char_Index(face_, c);
    const Glyph* g = Metrics(index);
    if (!g) continue;
    // The visitor may load glyphs into the slot; `g` stays valid because it points into the cache.
    visit(index, pen);
    const int x = Floor64(pen) + g->left;
    const int y = ascent_ - g->top;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + g->width);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y + g->rows);
    pen += g->advance;
  }
  // Counts the final advance, so trailing spaces widen the line.
  maxX = std::max(maxX, Floor64(pen));
  // If the first glyph reaches 2 pixels left, minX is -2 and the pen starts at 2 in the box.
  return LineBox{maxX - minX, maxY - minY, -minX, -minY};
}

FontFace::LineBox FontFace::Measure(std::string_view line) {
  return Layout(line, [](std::uint32_t, long) {});
}

void FontFace::Blit(std::uint32_t index, SDL_Surface* into, int x, int y) {
  if (FT_Load_Glyph(face_, index, kLoad) != 0) return;
  const FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.width == 0 || bitmap.rows == 0) return;
  // Leaves room on the right for the smear. Each pass below carries coverage one pixel further,
  // going right to left so that it reads neighbours not yet changed in that pass.
  const int width = static_cast<int>(bitmap.width) + (bolder_ ? overhang_ : 0);
  const int rows = static_cast<int>(bitmap.rows);
  thread_local std::vector<std::uint8_t> coverage;
  // Zeroing matters because the buffer is reused between glyphs, and the smear columns are not
  // filled from the bitmap.
  coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
  for (int r = 0; r < rows; ++r) {
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    std::uint8_t* dst = coverage.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
    for (unsigned int c = 0; c < bitmap.width; ++c) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        dst[c] = (src[c / 8] & (0x80 >> (c % 8))) ? 255 : 0;
      else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        dst[c] = src[c];
    }
    // Bolder: each pixel takes its left neighbours' coverage too, a tenth of the em to the right.
    if (bolder_)
      for (int pass = 0; pass < overhang_; ++pass)
        for (int c = width - 1; c > 0; --c) dst[c] = static_cast<std::uint8_t>(std::min(255, dst[c] + dst[c - 1]));
  }
  // `y` is the baseline, and bitmap_top counts upwards from it.
  const int left = x + slot->bitmap_left, top = y - slot->bitmap_top;
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = std::min(into->w, left + width), y1 = std::min(into->h, top + rows);
  for (int py = y0; py < y1; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(into->pixels) +
                                                 static_cast<std::ptrdiff_t>(py) * into->pitch);
    const std::uint8_t* src = coverage.data() + static_cast<std::size_t>(py - top) * static_cast<std::size_t>(width);
    // Combining by OR keeps the colour and cannot overflow: 0x80 over 0x40 gives 0xC0.
    for (int px = x0; px < x1; ++px) row[px] |= static_cast<std::uint32_t>(src[px - left]) << 24;
  }
}

void FontFace::DrawLine(std::string_view line, SDL_Surface* into, int x, int y) {
  if (!into) return;
  // The box is needed before drawing, since its left and top offsets keep overreaching glyphs
  // inside it.
  const LineBox box = Measure(line);
  SDL_LockSurface(into);
  Layout(line,
         [&](std::uint32_t index, long pen) { Blit(index, into, x + box.left + Floor64(pen), y + box.top + ascent_); });
  SDL_UnlockSurface(into);
}

SDL_Surface* FontFace::RenderLine(std::string_view line) {
  const LineBox box = Measure(line);
  SDL_Surface* s = BlankSurface(box.width, box.height);
  DrawLine(line, s, 0, 0);
  return s;
}

SDL_Surface* FontFace::RenderLines(std::string_view lines) {
  std::vector<std::string_view> rows;
  for (std::size_t start = 0;;) {
    const std::size_t end = lines.find('\n', start);
    // A trailing '\n' yields an empty last row, which still adds a line skip to the height.
    rows.push_back(lines.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The tallest glyph of any line sets the first row's height, as if the text were one line.
  int width = 0, tallest = 0;
  for (std::string_view row : rows) {
    const LineBox box = Measure(row);
    width = std::max(width, box.width);
    tallest = std::max(tallest, box.height);
  }
  if (width <= 0) return nullptr;
  // Three rows with a tallest box of 20 and a skip of 24 make 24 + 48 = 72 pixels.
  SDL_Surface* s = BlankSurface(width, std::max(tallest, lineSkip_) + lineSkip_ * (static_cast<int>(rows.size()) - 1));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int w = Width(rows[i]);
    // Centring halves each width separately: 101 and 50 give 50 - 25 = 25.
    const int x = align_ == LineAlign::Right ? width - w : align_ == LineAlign::Center ? width / 2 - w / 2 : 0;
    DrawLine(rows[i], s, x, static_cast<int>(i) * lineSkip_);
  }
  return s;
}

}  // namespace engine
