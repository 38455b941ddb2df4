#pragma once
#include <filesystem>
#include <string>

namespace game {

// The game's typeface, DejaVu Sans, regular and bold: installed with the game
// (PREFIX/share/shapegate/fonts), else from the font package under the same prefix, else the
// system's. The app hands these to the renderer; another build brings its own.
struct FontFiles {
  std::string regular;
  std::string bold;
};
FontFiles GameFonts(const std::filesystem::path& programFolder);

}  // namespace game
