#pragma once
#include <string>

namespace game {

// Writes the whole file beside the target and renames it over the target, so a reader (or the
// next launch after a crash) sees the old file or the new one, never half of one.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace game
