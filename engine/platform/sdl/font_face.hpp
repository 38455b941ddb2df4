#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine {

// How the lines of a label sit in its surface when they differ in width.
enum class LineAlign { Left = 0, Center = 1, Right = 2 };

// One of the game's own font files (shipped with it, or the system's DejaVu), drawn with
// FreeType straight: one face at one pixel size at a time, glyphs hinted lightly (snapped to
// the pixel grid vertically only), the pen moved by each glyph's advance as designed (in 1/64
// pixel, unhinted, no kerning pairs), each glyph placed at the pixel its pen position falls in. Coverage is
// drawn in white into ARGB8888 surfaces, overlapping glyphs adding their coverage bits, as the
// renderer takes the alpha channel for its label textures.
class FontFace {
 public:
  // Null when the file cannot be opened or holds no scalable font; `why` says what failed.
  static std::unique_ptr<FontFace> Open(const std::string& path, int pixels, std::string* why = nullptr);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The size in pixels (the em); false (and the size unchanged) when FreeType refuses it.
  bool SetPixels(int pixels);
  int Pixels() const { return pixels_; }
  // Drawn thicker by smearing each glyph right by a tenth of the em, as a bold style on a
  // regular face; a bold face ignores it.
  void SetBolder(bool bolder);
  bool Bolder() const { return bolder_; }
  bool IsBoldFace() const;
  void SetAlign(LineAlign align) { align_ = align; }
  LineAlign Align() const { return align_; }

  // Metrics at the present size, in whole pixels: above the baseline, the height from the
  // highest to the lowest point of the font, and the distance between two lines' baselines.
  int Ascent() const { return ascent_; }
  int Height() const { return height_; }
  int LineSkip() const { return lineSkip_; }

  // The box one line of UTF-8 text covers: from the leftmost inked pixel (or the pen's start) to
  // the rightmost (or the pen's end), and from the top of the font (or a higher glyph) to its
  // bottom (or a lower one). Width 0 for an empty line.
  struct LineBox {
    int width = 0;
    int height = 0;
    int left = 0;  // where the pen starts in the box: > 0 when a glyph reaches left of it
    int top = 0;   // where the font's top is in the box: > 0 when a glyph rises above it
  };
  LineBox Measure(std::string_view line);
  int Width(std::string_view line) { return Measure(line).width; }

  // One line into a new surface as large as its box (null for nothing to draw).
  SDL_Surface* RenderLine(std::string_view line);
  // Lines separated by '\n', one a line skip below the other, each aligned within the widest
  // (null for nothing to draw). The surface is as wide as the widest line and as tall as the
  // lines' skips, or the first line's box when that is taller.
  SDL_Surface* RenderLines(std::string_view lines);
  // Draws one line with its box's top left at (x, y) into `into` (ARGB8888), clipped to it.
  void DrawLine(std::string_view line, SDL_Surface* into, int x, int y);

 private:
  FontFace(FT_Library library, FT_Face face);
  struct Glyph {
    std::uint32_t index = 0;
    bool measured = false;
    int advance = 0;  // 1/64 pixel
    int left = 0, top = 0, width = 0, rows = 0;
  };
  // The glyph's metrics at the present size (cached); null when FreeType cannot load it.
  const Glyph* Metrics(std::uint32_t index);
  void UpdateMetrics();
  template <typename Visit>
  LineBox Layout(std::string_view line, Visit&& visit);
  void Blit(std::uint32_t index, SDL_Surface* into, int x, int y);

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int pixels_ = 0;
  bool bolder_ = false;
  LineAlign align_ = LineAlign::Left;
  int ascent_ = 0, height_ = 0, lineSkip_ = 0, overhang_ = 0;
  std::array<Glyph, 256> cache_{};
};

}  // namespace engine
