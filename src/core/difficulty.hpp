#pragma once
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/game_types.hpp"

namespace game {

class GlobalVars;

// One speed table of the game data with its milestone table, as the global state holds them,
// and their names in the game-data file (for warnings and the content tool).
struct SpeedTables {
  std::vector<float> GlobalVars::*speeds;
  std::vector<int> GlobalVars::*milestones;
  const char* speedsName;
  const char* milestonesName;
};

// What a run's first points do about the start speed before the milestones are looked at.
enum class StartCheck {
  None,  // no start check (a Normal run on the tables of a high best)
  // From StartingScoreThreshold points on, the first speed step is taken if none has been yet.
  FirstStep,
  // Once the table is far enough along and the run has 11 points, the speed in force is
  // taken again (it never changes the speed).
  Reapply,
};

// Everything that differs between the difficulties, one row each. Code that would switch on
// the difficulty reads its row instead.
struct DifficultyRow {
  Difficulties difficulty;
  const char* name;          // "Easy": the reports, the runner's --difficulty, the content tool
  const char* startButton;   // the main-menu button that starts it
  const char* startHandler;  // that button's handler
  const char* bestScoreKey;  // the stored best score
  const char* topScoresKey;  // the stored top-four table
  std::array<int, 4> GlobalVars::*topScores;
  SpeedTables speeds;
  // Normal only: the tables its runs use once the best Normal score has reached
  // NewSpeedsThreshold (null for the others, whose tables never depend on the best).
  const SpeedTables* speedsPast20;
  // Normal only: a best of 10 starts one step faster (entry 1 of the table).
  bool startsFasterWithBest;
  // The start check on `speeds` (on speedsPast20 there is none).
  StartCheck startCheck;
  int musicTrack;
  const char* unlockedScreen;  // the screen reported as a run starts
  const char* gameOverEvent;   // the event reported on the results screen
};

// The three rows, Easy, Normal, Extreme (the menu's order).
std::span<const DifficultyRow> DifficultyRows();

// The row of a difficulty; null for a value outside the three.
const DifficultyRow* FindDifficulty(Difficulties difficulty);
// The row of a difficulty, Normal's for a value outside the three.
const DifficultyRow& DifficultyOrNormal(Difficulties difficulty);
// The music track of a difficulty (outside the three, the value itself).
int MusicTrackOf(Difficulties difficulty);
// The row with that name ("Easy", "Normal", "Extreme"); null for any other.
const DifficultyRow* FindDifficultyNamed(std::string_view name);

}  // namespace game
