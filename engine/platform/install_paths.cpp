#include "engine/platform/install_paths.hpp"

#include <system_error>

namespace engine {

std::filesystem::path FindFontFile(std::string_view fileName, const std::filesystem::path& programFolder) {
  const std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName;
  if (programFolder.empty()) return system;
  // The program sits in PREFIX/bin or PREFIX/games.
  const std::filesystem::path prefix = (programFolder / "..").lexically_normal();
  for (const auto& candidate :
       {prefix / "share/shapegate/fonts" / fileName, prefix / "share/fonts/truetype/dejavu" / fileName}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return system;
}

}  // namespace engine
