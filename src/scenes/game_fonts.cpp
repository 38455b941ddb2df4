/*
 * Resolves the regular and bold font files through one shared lookup, so both use the same folder
 * list, and returns paths, not loaded fonts.
 */
#include "scenes/game_fonts.hpp"

#include "engine/platform/install_paths.hpp"

namespace game {

FontFiles GameFonts(const std::filesystem::path& programFolder) {
  auto find = [&](std::string_view file) {
    return engine::FindInstalledFile(file, programFolder, {"share/shapegate/fonts", "share/fonts/truetype/dejavu"},
                                     "/usr/share/fonts/truetype/dejavu")
        .string();
  };
  return {find("DejaVuSans.ttf"), find("DejaVuSans-Bold.ttf")};
}

}  // namespace game
