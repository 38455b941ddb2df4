// A stored top-score table: the settings file is on the player's disk, so anything may be in it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings_keys.hpp"
#include "core/top_scores_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {game::keys::kEasyScores, game::keys::kNormalScores, game::keys::kExtremeScores}) {
    std::array<int, 4> scores{};
    std::string warning;
    game::ReadTopScoresText(text, key, scores, &warning);
  }
  return 0;
}
