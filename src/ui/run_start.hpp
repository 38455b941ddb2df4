#pragma once
#include <cstdint>
#include <span>

#include "core/game_types.hpp"

namespace game {

class GlobalVars;

// Where a run is started from: a difficulty button of the main menu, or the results screen's
// replay button (the difficulty of the run just played).
// Daily: today's road, started as the game scene that lays it opens (with Normal's tables).
enum class RunStartPath { MainMenu, Replay, Daily };

// The steps of starting a run. Each way in takes them in its own order, and the order is what
// the trace and the reports show, so it is kept as data (RunStartSteps), one list per way in.
enum class RunStartStep : std::uint8_t {
  LeaveResults,    // stop the best score's pulse, hide the results screen, InResults off
  CountPlay,       // TotalPlays += 1 (a menu start counts twice: here and in RecordRunStart)
  SetDifficulty,   // GlobalVars::Difficulty = the button's
  RecordRunStart,  // RecordRunStart()
  PlayMusic,       // the difficulty's music, looping
  AnimateOut,      // DOAnimOUT()
  ResetSpeed,      // GameManager::ResetSpeed() for the difficulty just set
  ShowTutorial,    // ShowTutorial()
  InGameplay,      // GamePauseState = InGameplay
  HideMainBanner,  // HideMainBanner()
  ReportExtreme,   // the "Gameplay Extreme" screen, to both sinks
  ReportPlay,      // the play button event, to both sinks
  ReportReplay,    // the replay button event, to both sinks
  ReportDaily,     // the daily road's screen, to both sinks
};

// The steps, in order, of starting a run of `difficulty` by `path`; empty for a difficulty
// outside the three from the main menu.
std::span<const RunStartStep> RunStartSteps(Difficulties difficulty, RunStartPath path);

// A run starts: counts the play, reports the gameplay screen and saves the state, which is
// when settings changed since the last save reach the disk.
void RecordRunStart(GlobalVars& g);

}  // namespace game
