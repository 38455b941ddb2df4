#pragma once
#include <cstdint>
#include <filesystem>

namespace engine {

// Adds the controller mappings of a file in SDL's gamecontrollerdb format (one controller a
// line) to SDL's own. A player may drop one into the data folder for a pad SDL does not know.
// Returns how many mappings were taken; 0 with no file; -1 when the file is there but cannot be
// used (a folder, unreadable, larger than kMaxBytes, not text): that is logged and the game
// goes on with SDL's built-in mappings. Lines that are not mappings SDL takes are skipped.
int LoadControllerMappings(const std::filesystem::path& file);

// Far more than the community's whole database (about 600 KB).
inline constexpr std::uintmax_t kMaxControllerMappingBytes = 4u << 20;

}  // namespace engine
