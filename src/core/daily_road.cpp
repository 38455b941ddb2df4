/*
 * Converts dates to day numbers counted from 1970 and back, derives a road's seed from the day
 * number, and keeps the day's best and the streak in the settings store. Today gives the number
 * that the seed and standing methods take. The store holds only the last day played, so what its
 * best and streak mean depends on how far that day lies from the one asked about.
 */
#include "core/daily_road.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>

#include "core/scene_values.hpp"
#include "core/settings_keys.hpp"
#include "engine/store/settings_store.hpp"

namespace game {

std::optional<int> DailyRoad::DayOf(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  int y = 0;
  unsigned m = 0, d = 0;
  const auto read = [&](std::size_t at, std::size_t n, auto& out) {
    const auto [end, ec] = std::from_chars(date.data() + at, date.data() + at + n, out);
    return ec == std::errc() && end == date.data() + at + n;
  };
  if (!read(0, 4, y) || !read(5, 2, m) || !read(8, 2, d) || y < 1970) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
  // Three readable numbers may still be no date: 2023-02-30 ends here.
  if (!ymd.ok()) return std::nullopt;
  return static_cast<int>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

std::string DailyRoad::DateOf(int on) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(on))};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

int DailyRoad::Today() {
  // Anything that DayOf does not accept falls through to the system clock.
  const std::string given = SceneValues::Text("DAILY_DATE", "");
  if (const auto set = DayOf(given)) return *set;
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(now.time_since_epoch().count());
}

std::uint64_t DailyRoad::SeedOf(int on) {
  // splitmix64 of the day: neighbouring days get unrelated roads.
  std::uint64_t z = static_cast<std::uint64_t>(on) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

DailyRoad::Standing DailyRoad::Read(const engine::SettingsStore& store, int on) {
  const int last = store.GetInt(keys::kDailyDay, 0);
  Standing s;
  if (last == on) {
    s.best = store.GetInt(keys::kDailyBest, 0);
    s.streak = store.GetInt(keys::kDailyStreak, 0);
  } else if (last == on - 1) {
    s.streak = store.GetInt(keys::kDailyStreak, 0);  // still alive until today is played
  }
  return s;
}

DailyRoad::Standing DailyRoad::Record(engine::SettingsStore& store, int on, int score, bool& newBest) {
  const int last = store.GetInt(keys::kDailyDay, 0);
  Standing s = Read(store, on);
  if (last != on) {
    // With a streak of 4 stored for day 100, a first run on day 101 makes it 5 and one on day 103
    // starts again at 1. Later runs on the same day skip this block.
    s.streak = last == on - 1 ? s.streak + 1 : 1;
    s.best = 0;
  }
  // Strictly greater, so equalling the best, or scoring 0 on the first run, is no new best.
  newBest = score > s.best;
  if (newBest) s.best = score;
  store.SetInt(keys::kDailyDay, on);
  store.SetInt(keys::kDailyBest, s.best);
  store.SetInt(keys::kDailyStreak, s.streak);
  store.Save();
  return s;
}

void DailyRoad::ResetStatics() {
  pending = active = lastWasBest = resultsDue = resultsShown = false;
  day = lastScore = 0;
  resumeSeed = 0;
}

}  // namespace game
