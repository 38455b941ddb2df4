#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Where a font file is, found from the folder the program runs from, so that an installed game
// finds its files under its own install prefix (wherever that is), not a path of the machine it
// was built on: the game's own share/shapegate/fonts, then the system font package's folder
// under the same prefix, then the system's. When none has it, the system's path (which the
// warning about the missing font then names).
std::filesystem::path FindFontFile(std::string_view fileName, const std::filesystem::path& programFolder);

}  // namespace engine
