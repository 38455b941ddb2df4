#pragma once
#include <string_view>

namespace game {

class GlobalVars;

// The game-data file: analytics debug switch, speed thresholds and the speed tables.
class GameData {
 public:
  static constexpr std::string_view kEmbeddedFileName = "gamedata.json";
  // The copy shipped inside the game.
  static std::string_view Embedded();
  // Applies a game-data text to the state. Every launch replaces the lists, so a key missing
  // from the file reads as 0 / empty rather than an earlier value. False when the text is not
  // a JSON object (the state is then left as it was).
  static bool Apply(std::string_view text, GlobalVars& state);
};

}  // namespace game
