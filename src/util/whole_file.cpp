/*
 * Saves a text through a temporary ".part" file, which is removed if writing or renaming fails.
 */
#include "util/whole_file.hpp"

#include <filesystem>
#include <fstream>

namespace game {

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
  const std::string temp = path + ".part";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      error = "cannot write " + temp;
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot write " + path + ": " + ec.message();
    // This call overwrites ec, so the message is built first.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace game
