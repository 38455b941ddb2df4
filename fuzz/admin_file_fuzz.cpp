// The admin file as the game reads a download: the usability check, then every field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_vars.hpp"
#include "startup/admin_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!game::AdminFile::UsableText(text)) return 0;
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  std::vector<std::string> warnings;
  for (const bool firetv : {false, true}) game::AdminFile::Read(doc, firetv, game::kServerImageCount, &warnings);
  game::AdminFile::FillPlaceholders(text);
  return 0;
}
