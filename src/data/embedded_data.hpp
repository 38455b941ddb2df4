#pragma once
#include <optional>
#include <string_view>

namespace game {

// The default content files shipped inside the game (data/ of the source tree).
class EmbeddedData {
 public:
  static std::optional<std::string_view> Find(std::string_view fileName);
};

}  // namespace game
