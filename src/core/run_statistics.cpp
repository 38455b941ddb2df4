/*
 * Adds each finished run to the totals in the settings store and reads them back for display.
 * RecordRun only puts values into the store, so the caller has to save afterwards. The session
 * best is kept in a static field and never stored, so it starts at 0 with each launch.
 */
#include "core/run_statistics.hpp"

#include <algorithm>

#include "core/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/store/settings_store.hpp"

namespace game {
namespace {

const char* RunsKey(Difficulties d) {
  switch (d) {
    case Difficulties::Easy: return keys::kStatsRunsEasy;
    case Difficulties::Extreme: return keys::kStatsRunsExtreme;
    case Difficulties::Normal: return keys::kStatsRunsNormal;
  }
  // For a value outside the three, RecordRun skips the run count but still adds the gates and
  // time.
  return nullptr;
}

}  // namespace

int RunStatistics::Totals::Runs(Difficulties d) const {
  const int i = static_cast<int>(d);
  return i >= 0 && i < 3 ? runs[static_cast<std::size_t>(i)] : 0;
}

RunStatistics::Totals RunStatistics::Read(const engine::SettingsStore& store) {
  Totals t;
  // The enum value is the array index, so Extreme fills slot 1 and Normal slot 2. Negative stored
  // numbers read as 0.
  for (Difficulties d : {Difficulties::Easy, Difficulties::Extreme, Difficulties::Normal})
    t.runs[static_cast<std::size_t>(d)] = std::max(0, store.GetInt(RunsKey(d), 0));
  t.gatesPassed = std::max(0, store.GetInt(keys::kStatsGatesPassed, 0));
  t.longestRunSeconds = std::max(0.0f, store.GetFloat(keys::kStatsLongestRun, 0.0f));
  t.secondsPlayed = std::max(0.0f, store.GetFloat(keys::kStatsTimePlayed, 0.0f));
  t.sessionBestStreak = sessionBest_;
  return t;
}

RunStatistics::Totals RunStatistics::Current() {
  return engine::Engine::Exists() ? Read(engine::Engine::Current().store()) : Totals{.sessionBestStreak = sessionBest_};
}

void RunStatistics::RecordRun(Difficulties difficulty, int gatesPassed, double seconds) {
  gatesPassed = std::max(0, gatesPassed);
  seconds = std::max(0.0, seconds);
  // Comes before the engine check, so the session best advances even with no store to write to.
  sessionBest_ = std::max(sessionBest_, gatesPassed);
  if (!engine::Engine::Exists()) return;
  auto& store = engine::Engine::Current().store();
  // Read once before the writes, so each new total is the old one plus this run: 100 seconds
  // played and a run of 12.5 give 112.5.
  const Totals t = Read(store);
  if (const char* key = RunsKey(difficulty)) store.SetInt(key, t.Runs(difficulty) + 1);
  if (gatesPassed > 0) store.SetInt(keys::kStatsGatesPassed, t.gatesPassed + gatesPassed);
  if (seconds > t.longestRunSeconds) store.SetFloat(keys::kStatsLongestRun, static_cast<float>(seconds));
  store.SetFloat(keys::kStatsTimePlayed, static_cast<float>(t.secondsPlayed + seconds));
}

}  // namespace game
