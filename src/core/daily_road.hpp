#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace game {

// Today's road: a road laid from a seed of the day (UTC), the same for every player that day.
// It plays with Normal's speed tables as a player with no best has them, and Normal's music; its
// score goes to a best of the day and a streak of days played, never to the three
// difficulties' bests or boards.
class DailyRoad {
 public:
  // Days since 1970-01-01 of a "YYYY-MM-DD" date; none for anything else.
  static std::optional<int> DayOf(std::string_view date);
  // "YYYY-MM-DD" of a day since 1970-01-01.
  static std::string DateOf(int on);
  // Today in UTC, or the day the DAILY_DATE scene value names (a test's clock, a replay's day).
  static int Today();
  // The road's seed for a day.
  static std::uint64_t SeedOf(int on);

  // Where a player stands on a day: the best of the day and the streak, as stored.
  struct Standing {
    int best = 0;    // the best score of the day (0 before a run that day)
    int streak = 0;  // days played in a row up to the day; 0 when the last day played is older
  };
  static Standing Read(const engine::SettingsStore& store, int on);
  // A daily run of `day` ended with `score`: the day's best and the streak move on (the first run
  // of a day counts the day). Returns the standing after it, and whether the score is the day's
  // new best.
  static Standing Record(engine::SettingsStore& store, int on, int score, bool& newBest);

  // The next load of the game scene lays today's road and starts its run.
  static inline bool pending = false;
  // The run under way, or the one whose results are shown, is today's (of `day`).
  static inline bool active = false;
  static inline int day = 0;
  // The last daily run's score and whether it was the day's new best, for its results.
  static inline int lastScore = 0;
  static inline bool lastWasBest = false;
  // The results on screen are the daily run's (its replay button plays the road again).
  static inline bool resultsDue = false, resultsShown = false;
  // The game's randomness as it was before today's road took over, given back after it.
  static inline std::uint64_t resumeSeed = 0;

  // A fresh launch (tests).
  static void ResetStatics();
};

}  // namespace game
