#pragma once
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace engine {

// The folder the running program's file is in (empty when it cannot be told).
std::filesystem::path ProgramFolder();

// Where a file an application installs beside itself is: found from the folder the program
// runs from (PREFIX/bin or PREFIX/games), so that an installed program finds its files under
// its own install prefix, wherever that is, not a path of the machine it was built on. Tried in
// order: PREFIX/<folder>/<fileName> for each of `shareFolders`, then `fallbackFolder`/<fileName>,
// which is also the answer when none has it (a warning about the missing file can name it).
std::filesystem::path FindInstalledFile(std::string_view fileName, const std::filesystem::path& programFolder,
                                        std::initializer_list<std::filesystem::path> shareFolders,
                                        const std::filesystem::path& fallbackFolder);

}  // namespace engine
