/*
 * Reads the running program's own location from Linux's /proc, then looks for a file under the
 * folder above it, settling for the fallback path, unchecked, when no candidate is found.
 */
#include "engine/platform/install_paths.hpp"

#include <system_error>

namespace engine {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path FindInstalledFile(std::string_view fileName, const std::filesystem::path& programFolder,
                                        std::initializer_list<std::filesystem::path> shareFolders,
                                        const std::filesystem::path& fallbackFolder) {
  const std::filesystem::path fallback = fallbackFolder / fileName;
  if (programFolder.empty()) return fallback;
  // Done on the text alone, without the disk: /opt/game/bin/.. becomes /opt/game/.
  const std::filesystem::path prefix = (programFolder / "..").lexically_normal();
  for (const auto& folder : shareFolders) {
    const std::filesystem::path candidate = prefix / folder / fileName;
    std::error_code ec;
    // With the error code, a candidate that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return fallback;
}

}  // namespace engine
