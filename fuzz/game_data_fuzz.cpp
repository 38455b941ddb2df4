// The game-data file applied to a fresh game state, as a download is at every launch.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/global_vars.hpp"
#include "startup/game_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game::GlobalVars state;
  game::GameData::Apply(std::string_view(reinterpret_cast<const char*>(data), size), state);
  return 0;
}
