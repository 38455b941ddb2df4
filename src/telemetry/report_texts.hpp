#pragma once
#include <string>

#include "core/game_types.hpp"

namespace game {

struct DifficultyRow;

// The info texts the reports carry, built from the global state and the stored scores at the
// moment of the report. Numbers are plain decimal.
class ReportTexts {
 public:
  // What the reports say about the player (the Google Analytics action, the Firebase parameter
  // name): "New Player" during the first launch, "Returning Player" from the second on.
  static std::string PlayerState();
  static std::string Plays();           // "Total plays: " + TotalPlays
  static std::string Launches();        // "Total launches: " + TotalLaunches
  static std::string LastScore();       // "Last Score: " + the last score
  static std::string BestScore();       // "Best Score: " + the best of the current difficulty (0 outside the three)
  static std::string DifficultyName();  // of the current difficulty
  static std::string DifficultyName(Difficulties difficulty);  // "Easy", "Extreme", "Normal" for any other
  static int BestScoreOf(Difficulties difficulty);
  // The row of the current difficulty (Normal's outside the three), with its report texts.
  static const DifficultyRow& Difficulty();
  static int DEFAULTVERSIONUMBER();  // this build's number
  static int versionNumber();        // the lowest build the server accepts
};

}  // namespace game
