#pragma once
#include <string>

#include "engine/platform/sdl/font_face.hpp"
#include "engine/ui/text.hpp"  // the badges

struct SDL_Surface;

namespace engine {

// How a label's text sets with a font: the widest line and the height of all lines, wrapped at
// spaces (and at each '\n') to `wrapWidth` pixels, or one line a paragraph when it is 0; and
// whether a word alone is wider than the wrap width (it would be broken inside the word).
struct TextExtent {
  int width = 0;
  int height = 0;
  bool wordTooLong = false;
  bool FitsIn(int boxWidth, int boxHeight) const {
    return !wordTooLong && width <= boxWidth + 1 && height <= boxHeight + 2;
  }
};
// Sets `font` to `pixels` (the caller keeps track of its size).
TextExtent MeasureText(FontFace* font, const std::string& text, int pixels, int wrapWidth);
// The same at the font's present size, and the lines as they break, one a line, into `lines`
// (when given).
TextExtent BreakLines(FontFace* font, const std::string& text, int wrapWidth, std::string* lines);
// The label as the renderer draws it, at the font's present size and wrapped alignment: white
// text in a surface as wide as its widest line and as tall as its lines (the caller frees it;
// null when there is nothing to draw). The lines are broken here, as BreakLines measures them,
// and drawn as broken, so a label is never drawn a line taller than measured. `scratch` holds
// the broken text (reused).
SDL_Surface* RenderTextLines(FontFace* font, const std::string& text, int wrapWidth, std::string& scratch);
// The width of a line at the font's present size, badges included.
int LineWidth(FontFace* font, const std::string& line);

// The largest size from `want` down to `least` pixels at which the text fits a box of that many
// pixels; `least` when none does. A label grown by the player's text size grows as far as its
// box holds it, and never below its size as made.
int FitTextPixels(FontFace* font, const std::string& text, int want, int least, int wrapWidth, int boxWidth,
                  int boxHeight);

}  // namespace engine
