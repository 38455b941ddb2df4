// The operator's content checker: every input gives a report, whatever kind it is taken for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "startup/content_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using game::content::FileKind;
  for (const FileKind kind : {FileKind::Unknown, FileKind::Admin, FileKind::GameData}) {
    game::content::CheckOptions options;
    options.kind = kind;
    game::content::Report(game::content::Check(text, options), "fuzz");
  }
  return 0;
}
