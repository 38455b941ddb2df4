/*
 * Holds one constant table with a row per difficulty, tying together its names, store keys, score
 * list, speed tables and music track, and answers lookups into it. The rows refer to the tables in
 * GlobalVars and hold no copies. The lookups differ in what a value without a row gives: null,
 * Normal's row, or a track number made from the value itself.
 */
#include "core/difficulty.hpp"

#include "core/global_vars.hpp"
#include "core/settings_keys.hpp"

namespace game {
namespace {

// Only Normal's row points to this second pair of tables; the others hold null there, so code
// reading that field must expect it.
constexpr SpeedTables kSpeeds20{&GlobalVars::Speeds20, &GlobalVars::Speed20Milestones, "Speeds20", "Speed20Milestones"};

// Menu order. Music tracks are numbered as the difficulties' stored values.
constexpr DifficultyRow kRows[] = {
    {Difficulties::Easy,
     "Easy",
     "PlayEasy",
     "OnClickPlayEasy",
     keys::kEasyBestScore,
     keys::kEasyScores,
     &GlobalVars::EasyScores,
     {&GlobalVars::EasySpeeds, &GlobalVars::EasySpeedMilestones, "EasySpeeds", "EasySpeedMilestones"},
     nullptr,
     false,
     StartCheck::Reapply,
     static_cast<int>(Difficulties::Easy),
     "Gameplay Unlocked Easy",
     "Game Over Easy"},
    {Difficulties::Normal,
     "Normal",
     "PlayNormal",
     "OnClickPlay",
     keys::kBestScore,
     keys::kNormalScores,
     &GlobalVars::NormalScores,
     {&GlobalVars::Speeds, &GlobalVars::SpeedMilestones, "Speeds", "SpeedMilestones"},
     &kSpeeds20,
     true,
     StartCheck::FirstStep,
     static_cast<int>(Difficulties::Normal),
     "Gameplay Unlocked Normal",
     "Game Over Normal"},
    {Difficulties::Extreme,
     "Extreme",
     "PlayExtreme",
     "OnClickExtreme",
     keys::kExtremeBestScore,
     keys::kExtremeScores,
     &GlobalVars::ExtremeScores,
     {&GlobalVars::ExtremeSpeeds, &GlobalVars::ExtremeSpeedMilestones, "ExtremeSpeeds", "ExtremeSpeedMilestones"},
     nullptr,
     false,
     StartCheck::Reapply,
     static_cast<int>(Difficulties::Extreme),
     "Gameplay Unlocked Extreme",
     "Game Over Extreme"},
};

}  // namespace

std::span<const DifficultyRow> DifficultyRows() { return kRows; }

const DifficultyRow* FindDifficulty(Difficulties difficulty) {
  for (const DifficultyRow& row : kRows)
    if (row.difficulty == difficulty) return &row;
  return nullptr;
}

// The fallback relies on Normal having a row; without it the last line would dereference null.
const DifficultyRow& DifficultyOrNormal(Difficulties difficulty) {
  if (const DifficultyRow* row = FindDifficulty(difficulty)) return *row;
  return *FindDifficulty(Difficulties::Normal);
}

// A value without a row gives its own number, since the rows number their tracks the same way.
int MusicTrackOf(Difficulties difficulty) {
  const DifficultyRow* row = FindDifficulty(difficulty);
  return row ? row->musicTrack : static_cast<int>(difficulty);
}

// Matches the whole name, case included: "Easy" finds a row, "easy" and "PlayEasy" give null.
const DifficultyRow* FindDifficultyNamed(std::string_view name) {
  for (const DifficultyRow& row : kRows)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace game
