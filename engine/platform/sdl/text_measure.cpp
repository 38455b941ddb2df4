#include "engine/platform/sdl/text_measure.hpp"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

TextExtent MeasureText(TTF_Font* font, const std::string& text, int pixels, int wrapWidth) {
  TextExtent out;
  if (!font) return out;
  TTF_SetFontSize(font, pixels);
  auto width = [font](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
  };
  int lines = 0;
  std::string line, word;
  auto endWord = [&] {
    if (word.empty()) return;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (wrapWidth <= 0 || width(longer) <= wrapWidth) {
      line = longer;
    } else {
      if (!line.empty()) {
        out.width = std::max(out.width, width(line));
        ++lines;
      }
      line = word;
      if (width(word) > wrapWidth) out.wordTooLong = true;
    }
    word.clear();
  };
  auto endLine = [&] {
    endWord();
    out.width = std::max(out.width, width(line));
    ++lines;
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
  out.height = lines * TTF_FontLineSkip(font);
  return out;
}

int FitTextPixels(TTF_Font* font, const std::string& text, int want, int least, int wrapWidth, int boxWidth,
                  int boxHeight) {
  for (int px = want; px > least; px -= std::max(1, px / 24))
    if (MeasureText(font, text, px, wrapWidth).FitsIn(boxWidth, boxHeight)) return px;
  return least;
}

}  // namespace engine
