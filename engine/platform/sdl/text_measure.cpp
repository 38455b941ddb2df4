#include "engine/platform/sdl/text_measure.hpp"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

TextExtent MeasureText(TTF_Font* font, const std::string& text, int pixels, int wrapWidth) {
  if (font) TTF_SetFontSize(font, pixels);
  return BreakLines(font, text, wrapWidth, nullptr);
}

TextExtent BreakLines(TTF_Font* font, const std::string& text, int wrapWidth, std::string* lines) {
  TextExtent out;
  if (lines) lines->clear();
  if (!font) return out;
  auto width = [font](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
  };
  int count = 0;
  std::string line, word;
  auto keep = [&] {
    if (!lines) return;
    if (count > 0) *lines += '\n';
    *lines += line;
  };
  auto endWord = [&] {
    if (word.empty()) return;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (wrapWidth <= 0 || width(longer) <= wrapWidth) {
      line = longer;
    } else {
      if (!line.empty()) {
        out.width = std::max(out.width, width(line));
        keep();
        ++count;
      }
      line = word;
      if (width(word) > wrapWidth) out.wordTooLong = true;
    }
    word.clear();
  };
  auto endLine = [&] {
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
  endLine();
  out.height = count * TTF_FontLineSkip(font);
  return out;
}

SDL_Surface* RenderTextLines(TTF_Font* font, const std::string& text, int wrapWidth, std::string& scratch) {
  if (!font) return nullptr;
  if (wrapWidth > 0) BreakLines(font, text, wrapWidth, &scratch);
  return TTF_RenderUTF8_Blended_Wrapped(font, wrapWidth > 0 ? scratch.c_str() : text.c_str(),
                                        SDL_Color{255, 255, 255, 255}, 0);
}

int FitTextPixels(TTF_Font* font, const std::string& text, int want, int least, int wrapWidth, int boxWidth,
                  int boxHeight) {
  for (int px = want; px > least; px -= std::max(1, px / 24))
    if (MeasureText(font, text, px, wrapWidth).FitsIn(boxWidth, boxHeight)) return px;
  return least;
}

}  // namespace engine
