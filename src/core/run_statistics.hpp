#pragma once
#include <array>

#include "core/game_types.hpp"

namespace engine {
class SettingsStore;
}

namespace game {

// What the player has done over every launch, kept in the settings store and counted at each
// game over: runs per difficulty, gates passed, the longest run, the time played; and the best
// run of this launch (the most gates passed in one run since the game started).
class RunStatistics {
 public:
  struct Totals {
    std::array<int, 3> runs{};  // by Difficulties value: Easy 0, Extreme 1, Normal 2
    int gatesPassed = 0;
    double longestRunSeconds = 0.0;
    double secondsPlayed = 0.0;
    int sessionBestStreak = 0;  // this launch only
    int Runs(Difficulties d) const;
    int AllRuns() const { return runs[0] + runs[1] + runs[2]; }
  };

  // A run ended with `gatesPassed` points after `seconds` of play (pauses not counted). Puts the
  // new totals into the store, to be saved with the game over's own save.
  static void RecordRun(Difficulties difficulty, int gatesPassed, double seconds);
  static Totals Read(const engine::SettingsStore& store);
  static Totals Current();
  static int SessionBestStreak() { return sessionBest_; }
  // A fresh launch (tests).
  static void Reset() { sessionBest_ = 0; }

 private:
  static inline int sessionBest_ = 0;
};

}  // namespace game
