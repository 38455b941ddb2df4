/*
 * Measures, breaks and draws label text that may hold button badges mixed with ordinary
 * characters. BreakLines wraps greedily by LineWidth, and both MeasureText and FitTextPixels get
 * their extents from it. RenderTextLines breaks the text the same way when a wrap width is given,
 * then lets the font draw plain text itself, while text with badges is composed run by run into
 * one surface. Everything depends on the font's present size, so it must be set before measuring
 * or drawing, and stay the same between the two.
 */
#include "engine/platform/sdl/text_measure.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// The badge a character at `at` starts, or -1: U+E000..E003 the letters A B X Y, U+E010..E013
// the cross, circle, square and triangle. UTF-8 EE 80 80..83 and EE 80 90..93.
int BadgeAt(std::string_view s, std::size_t at) {
  // A badge takes three bytes, so a sequence cut short at the end of the string is not one.
  if (at + 2 >= s.size() || static_cast<unsigned char>(s[at]) != 0xEE || static_cast<unsigned char>(s[at + 1]) != 0x80)
    return -1;
  const auto c = static_cast<unsigned char>(s[at + 2]);
  if (c >= 0x80 && c <= 0x83) return c - 0x80;
  // The cross group follows the letters: a last byte of 0x91 gives 4 + 1 = 5, the circle.
  if (c >= 0x90 && c <= 0x93) return 4 + (c - 0x90);
  return -1;
}
// Trying every byte is sound in UTF-8, since 0xEE only ever begins a character and cannot match
// inside another.
bool HasBadge(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (BadgeAt(s, i) >= 0) return true;
  return false;
}
// A badge's disc and the room it takes in a line, from the font's ascent.
int BadgeDiameter(FontFace* font) { return std::max(4, static_cast<int>(std::lround(font->Ascent() * 0.9))); }
// With an ascent of 20 the disc is 18 pixels and the advance 18 + 3 = 21, leaving a small gap
// around it.
int BadgeAdvance(FontFace* font) { return BadgeDiameter(font) + std::max(2, font->Ascent() / 6); }

int RunWidth(FontFace* font, const std::string& s) {
  if (s.empty()) return 0;
  return font->Width(s);
}

// Coverage 0..1 of a point in the symbol of badge `which` (4..7), in a unit box (-1..1).
float SymbolCoverage(int which, float x, float y, float px) {
  const float t = 0.16f;                                                        // the stroke, of the half-diameter
  // Gives half coverage on the edge itself and ramps from 1 to 0 across one pixel, which smooths
  // the outline.
  auto band = [px](float d) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); };  // d: distance outside
  switch (which) {
    case 4: {  // cross: two strokes on the diagonals
      // The factor 1/sqrt(2) turns the differences into true distances from the two diagonals.
      const float a = std::fabs(x - y) * 0.7071f, b = std::fabs(x + y) * 0.7071f;
      // Ends the strokes at a square of half-side 0.5; without it they would run on to the disc's
      // rim.
      const float inBox = std::max(std::fabs(x), std::fabs(y)) - 0.5f;
      return std::min(band(std::min(a, b) - t * 0.5f), band(inBox));
    }
    case 5: {  // circle: a ring
      const float r = std::sqrt(x * x + y * y);
      return band(std::fabs(r - 0.45f) - t * 0.5f);
    }
    case 6: {  // square: an outline
      const float d = std::max(std::fabs(x), std::fabs(y));
      return band(std::fabs(d - 0.4f) - t * 0.5f);
    }
    default: {  // triangle, point up (y up): an outline
      const float yy = y + 0.12f;
      // Signed distances to three sides, each 0.36 from the triangle's centre and negative inside,
      // so the largest is the distance to the outline. The shift of 0.12 puts the tip at y = 0.6
      // and the base at -0.48, roughly centred in the disc.
      const float edges[] = {-yy - 0.36f, 0.866f * x + 0.5f * yy - 0.36f, -0.866f * x + 0.5f * yy - 0.36f};
      const float d = std::max({edges[0], edges[1], edges[2]});
      return band(std::fabs(d) - t * 0.5f);
    }
  }
}

// Draws badge `which` into `out` (ARGB8888, white, alpha as coverage) with its box at (x, y).
void DrawBadge(FontFace* font, int which, SDL_Surface* out, int x, int y) {
  const int d = BadgeDiameter(font);
  const float r = static_cast<float>(d) * 0.5f;
  // The letter, cut out: the font's own bold letter at about half the disc.
  SDL_Surface* letter = nullptr;
  if (which < 4) {
    static const char* const kLetters[] = {"A", "B", "X", "Y"};
    // The font is shared with the caller, so its weight is put back once the letter is drawn.
    const bool bolder = font->Bolder();
    font->SetBolder(true);
    letter = font->RenderLine(kLetters[which]);
    font->SetBolder(bolder);
  }
  // The letter is drawn at the label's size and scaled into the disc.
  const float letterScale = letter ? (static_cast<float>(d) * 0.7f) / static_cast<float>(font->Ascent()) : 1.0f;
  const int ascent = font->Ascent();
  for (int py = 0; py < d; ++py)
    for (int px = 0; px < d; ++px) {
      const int ox = x + px, oy = y + py;
      if (ox < 0 || oy < 0 || ox >= out->w || oy >= out->h) continue;
      // Offset of the pixel's centre from the disc's centre.
      const float fx = static_cast<float>(px) + 0.5f - r, fy = static_cast<float>(py) + 0.5f - r;
      float disc = std::clamp(r - std::sqrt(fx * fx + fy * fy) + 0.5f, 0.0f, 1.0f);
      float cut = 0.0f;
      if (letter) {
        // The letter's cap height centred in the disc.
        const float lx = fx / letterScale + static_cast<float>(letter->w) * 0.5f;
        // Works backwards from disc pixel to letter pixel, so no disc pixel is missed whatever the
        // scale. The disc's centre lands 0.62 of the ascent below the letter's top.
        const float ly = fy / letterScale + static_cast<float>(ascent) * 0.62f;
        const int ix = static_cast<int>(lx), iy = static_cast<int>(ly);
        if (ix >= 0 && iy >= 0 && ix < letter->w && iy < letter->h) {
          const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(letter->pixels) +
                                                            static_cast<std::ptrdiff_t>(iy) * letter->pitch);
          cut = static_cast<float>((row[ix] & letter->format->Amask) >> letter->format->Ashift) / 255.0f;
        }
      } else {
        // Pixel rows run downwards but the symbols are defined with y up, hence the sign. The unit
        // box is 2 wide over d pixels, so one pixel measures 2 / d.
        cut = SymbolCoverage(which, fx / r, -fy / r, 2.0f / static_cast<float>(d));
      }
      // The letter or symbol is a hole in the disc: full coverage of it leaves the pixel
      // transparent.
      const float a = disc * (1.0f - cut);
      auto* row =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(oy) * out->pitch);
      row[ox] = SDL_MapRGBA(out->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255.0f)));
    }
  if (letter) SDL_FreeSurface(letter);
}

// Lines holding badges, drawn run by run into one surface, aligned as the wrapped renderer does.
SDL_Surface* RenderWithBadges(FontFace* font, const std::string& lines) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  // Yields at least one row, and keeps empty ones, so a blank line still takes its height.
  for (;;) {
    const std::size_t end = lines.find('\n', start);
    rows.push_back(lines.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  int width = 0;
  for (const std::string& row : rows) width = std::max(width, LineWidth(font, row));
  const int skip = font->LineSkip();
  if (width <= 0) return nullptr;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, width, skip * static_cast<int>(rows.size()), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Clear pixels are white as well, so only alpha varies over the surface.
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  const LineAlign align = font->Align();
  const int d = BadgeDiameter(font), advance = BadgeAdvance(font);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    const int w = LineWidth(font, row);
    // Each row is placed within the widest one: a 60 pixel row in a width of 100 starts at 0, 40
    // or 20 for left, right or centred.
    int x = align == LineAlign::Left ? 0 : align == LineAlign::Right ? width - w : (width - w) / 2;
    const int top = static_cast<int>(i) * skip;
    std::string run;
    auto flush = [&] {
      if (run.empty()) return;
      if (SDL_Surface* s = font->RenderLine(run)) {
        // Copies the run's pixels with their alpha unchanged instead of blending them over the
        // clear background.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect to{x, top, s->w, s->h};
        SDL_BlitSurface(s, nullptr, out, &to);
        SDL_FreeSurface(s);
      }
      // Advances by the measured width, not the surface's, so the row ends where LineWidth said it
      // would.
      x += RunWidth(font, run);
      run.clear();
    };
    for (std::size_t at = 0; at < row.size();) {
      if (const int which = BadgeAt(row, at); which >= 0) {
        // The text before the badge goes first, because drawing it moves x to where the badge
        // begins.
        flush();
        const int centre = top + static_cast<int>(std::lround(font->Ascent() * 0.62));
        // Centres the disc in its advance and on the same 0.62 ascent height that DrawBadge uses
        // for its letter.
        DrawBadge(font, which, out, x + (advance - d) / 2, centre - d / 2);
        x += advance;
        at += 3;
      } else {
        run += row[at++];
      }
    }
    flush();
  }
  return out;
}

}  // namespace

// Splits the line into the same runs RenderWithBadges draws and adds up their widths, so alignment
// there agrees with the measurement.
int LineWidth(FontFace* font, const std::string& line) {
  if (!HasBadge(line)) return RunWidth(font, line);
  int width = 0;
  std::string run;
  for (std::size_t at = 0; at < line.size();) {
    if (BadgeAt(line, at) >= 0) {
      width += RunWidth(font, run) + BadgeAdvance(font);
      run.clear();
      at += 3;
    } else {
      run += line[at++];
    }
  }
  return width + RunWidth(font, run);
}

TextExtent MeasureText(FontFace* font, const std::string& text, int pixels, int wrapWidth) {
  if (font) font->SetPixels(pixels);
  return BreakLines(font, text, wrapWidth, nullptr);
}

// Fills each line with as many words as fit. If every character were 10 pixels wide, "aa bb cc"
// wrapped to 50 would give "aa bb", exactly 50, then "cc": two lines with a width of 50. Without a
// font the extent stays zero and the lines empty.
TextExtent BreakLines(FontFace* font, const std::string& text, int wrapWidth, std::string* lines) {
  TextExtent out;
  if (lines) lines->clear();
  if (!font) return out;
  auto width = [font](const std::string& s) { return LineWidth(font, s); };
  int count = 0;
  std::string line, word;
  auto keep = [&] {
    if (!lines) return;
    // The break goes before every line but the first, so the result has no trailing newline.
    if (count > 0) *lines += '\n';
    *lines += line;
  };
  auto endWord = [&] {
    // Leading and repeated spaces produce empty words, which are dropped here.
    if (word.empty()) return;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (wrapWidth <= 0 || width(longer) <= wrapWidth) {
      line = longer;
    } else {
      // The full line is closed before the word starts the next one. With no line begun, an
      // overlong word must not leave an empty line above it.
      if (!line.empty()) {
        out.width = std::max(out.width, width(line));
        keep();
        ++count;
      }
      line = word;
      // The word stays whole on its own line; the flag makes FitsIn refuse this size.
      if (width(word) > wrapWidth) out.wordTooLong = true;
    }
    word.clear();
  };
  auto endLine = [&] {
    // The pending word comes first, as it may itself wrap and close a line before this one.
    endWord();
    out.width = std::max(out.width, width(line));
    keep();
    ++count;
    line.clear();
  };
  for (const char c : text) {
    if (c == '\n')
      endLine();
    else if (c == ' ')
      endWord();
    else
      word += c;
  }
  // The last line has no '\n' to end it. Empty text therefore still counts as one line high.
  endLine();
  out.height = count * font->LineSkip();
  return out;
}

// With no wrap width the text is drawn with its own line breaks and scratch is left alone.
SDL_Surface* RenderTextLines(FontFace* font, const std::string& text, int wrapWidth, std::string& scratch) {
  if (!font) return nullptr;
  if (wrapWidth > 0) BreakLines(font, text, wrapWidth, &scratch);
  if (HasBadge(text)) return RenderWithBadges(font, wrapWidth > 0 ? scratch : text);
  return font->RenderLines(wrapWidth > 0 ? std::string_view(scratch) : std::string_view(text));
}

int FitTextPixels(FontFace* font, const std::string& text, int want, int least, int wrapWidth, int boxWidth,
                  int boxHeight) {
  // Steps down by about a 24th, so large sizes need fewer measurements: 72 is followed by 69, 67
  // and 65, and below 48 each step is one pixel.
  for (int px = want; px > least; px -= std::max(1, px / 24))
    if (MeasureText(font, text, px, wrapWidth).FitsIn(boxWidth, boxHeight)) return px;
  // Returned without being measured, and the font is still at the last size tried, so the caller
  // must set the size before drawing.
  return least;
}

}  // namespace engine
