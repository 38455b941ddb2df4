#pragma once
#include <string>

#include "core/game_types.hpp"

namespace game {

// Class-wide helpers of the game scene: stored scores, the results flag carried across a
// scene reload, the interface texts of the current language, random numbers, clean-up and reload.
class Util {
 public:
  enum class LanguageType : int { ENGLISH = 0, FRENCH = 1, SPANISH = 2, GERMAN = 3, PORT = 4 };

  static constexpr const char* bestScore = "BEST_SCORE";
  static constexpr const char* easybestScore = "EASY_BEST_SCORE";
  static constexpr const char* extremebestScore = "EXTREME_BEST_SCORE";
  static constexpr const char* lastScore = "LAST_SCORE";

  static inline bool ShowResults = false;
  static inline LanguageType Language = LanguageType::ENGLISH;
  static inline std::string HelpText, LastText, BestText, ScoreText, NewText;
  // The results line of a run that fell short: "{} TO BEAT YOUR BEST" in the player's language.
  static inline std::string ToBeatText;
  static std::string ToBeatLine(int points);

  static int GetBestScore();
  static int GetEasyBestScore();
  static int GetExtremeBestScore();
  static int GetLastScore();
  // The stored best of a difficulty; 0 for a value outside the three.
  static int GetBestScoreOf(Difficulties difficulty);
  static void SetLastScore(int score);
  static void ResetScores();
  static void SetText(LanguageType lang);
  // Uniform with minimum <= v < maximum.
  static float GetRandomNumber(float minimum, float maximum);
  static void CleanMemory();
  static void ReloadLevel();

  // Tests start each launch afresh.
  static void ResetStatics();
};

}  // namespace game
