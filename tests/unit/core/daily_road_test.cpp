// Today's road: one seed a UTC day, the same for everyone that day and unrelated the next; the
// best of the day and a streak of days played, each day counted once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/daily_road.hpp"
#include "core/scene_values.hpp"
#include "core/settings_keys.hpp"
#include "engine/store/settings_store.hpp"

namespace {

using game::DailyRoad;

TEST(DailyRoad, DatesAreDaysSinceTheEpochAndOnlyRealDatesAreTaken) {
  struct Case {
    const char* text;
    int day;  // -1: not a date
  };
  const Case cases[] = {
      {"1970-01-01", 0},  {"1970-01-02", 1},   {"2026-12-25", 20812}, {"2024-02-29", 19782},
      {"2023-02-29", -1}, {"2026-13-01", -1},  {"2026-1-01", -1},     {"26-12-25", -1},
      {"", -1},           {"2026-12-25x", -1}, {"1969-12-31", -1},    {"2026/12/25", -1},
  };
  for (const auto& c : cases) {
    const auto day = DailyRoad::DayOf(c.text);
    EXPECT_EQ(day ? *day : -1, c.day) << c.text;
    if (day) {
      EXPECT_EQ(DailyRoad::DateOf(*day), c.text);
    }
  }
}

TEST(DailyRoad, TheSeedIsTheSameOnADayAndDiffersFromDayToDay) {
  game::SceneValues::Set("DAILY_DATE", "2026-12-25");
  const int today = DailyRoad::Today();
  EXPECT_EQ(today, 20812);
  EXPECT_EQ(DailyRoad::SeedOf(today), DailyRoad::SeedOf(DailyRoad::Today())) << "two launches on one day";
  std::set<std::uint64_t> seeds;
  for (int d = today - 400; d < today + 400; ++d) seeds.insert(DailyRoad::SeedOf(d));
  EXPECT_EQ(seeds.size(), 800u) << "every day its own road";
  game::SceneValues::Set("DAILY_DATE", "2026-12-26");
  EXPECT_EQ(DailyRoad::Today(), today + 1) << "the clock the test sets";
  game::SceneValues::Set("DAILY_DATE", "");
}

TEST(DailyRoad, TheBestOfTheDayAndTheStreakOfDaysPlayed) {
  struct Run {
    int day, score;
    int best, streak;
    bool newBest;
  };
  // One player's runs, in order.
  const Run runs[] = {
      {100, 5, 5, 1, true},   // the first day
      {100, 3, 5, 1, false},  // a second go that day: the day counts once
      {100, 9, 9, 1, true},   // a better one
      {101, 2, 2, 2, true},   // the next day: a new best of the day, the streak grows
      {102, 0, 0, 3, false},  // a run of nothing still counts the day
      {105, 4, 4, 1, true},   // days missed: the streak starts again
  };
  engine::SettingsStore store;
  for (const auto& r : runs) {
    bool newBest = false;
    const auto s = DailyRoad::Record(store, r.day, r.score, newBest);
    EXPECT_EQ(s.best, r.best) << "day " << r.day << " score " << r.score;
    EXPECT_EQ(s.streak, r.streak) << "day " << r.day << " score " << r.score;
    EXPECT_EQ(newBest, r.newBest) << "day " << r.day << " score " << r.score;
    const auto read = DailyRoad::Read(store, r.day);
    EXPECT_EQ(read.best, r.best);
    EXPECT_EQ(read.streak, r.streak);
  }
  // Seen the day after: no best yet that day, the streak still standing; two days on it is gone.
  EXPECT_EQ(DailyRoad::Read(store, 106).best, 0);
  EXPECT_EQ(DailyRoad::Read(store, 106).streak, 1);
  EXPECT_EQ(DailyRoad::Read(store, 107).streak, 0);
  for (const char* key : {game::keys::kBestScore, game::keys::kLastScore, game::keys::kNormalScores})
    EXPECT_FALSE(store.HasKey(key)) << key << ": the difficulties' keys are not the daily road's";
}

}  // namespace
