// The statistics the game keeps over every launch, after a few runs of the autoplay bot: read
// back from the data folder's settings file as the next launch would.
#include <gtest/gtest.h>

#include "core/run_statistics.hpp"
#include "engine/store/settings_store.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::Difficulties;
using testing_support::RunSim;

struct Played {
  int passed = 0;  // gates passed, from the trace
  int fails = 0;
};

Played FromTrace(const testing_support::SimResult& r) {
  Played p;
  for (const auto& g : r.Of("gate")) (g["result"] == "pass" ? p.passed : p.fails) += 1;
  return p;
}

TEST(RunStatistics, CountedAtEveryGameOverAndKeptAcrossLaunches) {
  testing_support::TempDir data;
  const auto first = RunSim({"--data-dir", data.path().string(), "--seed", "5", "--autoplay", "--runs", "3",
                             "--difficulty", "Easy", "--miss-rate", "0.2"},
                            "", 120);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const Played easy = FromTrace(first);
  ASSERT_EQ(easy.fails, 3);
  game::RunStatistics::Totals t;
  {
    engine::SettingsStore store(data.path());
    t = game::RunStatistics::Read(store);
  }
  EXPECT_EQ(t.Runs(Difficulties::Easy), 3);
  EXPECT_EQ(t.Runs(Difficulties::Normal), 0);
  EXPECT_EQ(t.Runs(Difficulties::Extreme), 0);
  EXPECT_EQ(t.gatesPassed, easy.passed);
  EXPECT_GT(t.secondsPlayed, 1.0);
  EXPECT_GT(t.longestRunSeconds, 0.0);
  EXPECT_LE(t.longestRunSeconds, t.secondsPlayed);
  EXPECT_GE(t.longestRunSeconds * 3, t.secondsPlayed - 1e-3) << "the longest is at least the average";

  // A later launch adds its runs to what the folder holds.
  const auto second = RunSim({"--data-dir", data.path().string(), "--seed", "6", "--autoplay", "--runs", "2",
                              "--difficulty", "Extreme", "--miss-rate", "0.3"},
                             "", 120);
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  const Played extreme = FromTrace(second);
  engine::SettingsStore store(data.path());
  const auto after = game::RunStatistics::Read(store);
  EXPECT_EQ(after.Runs(Difficulties::Easy), 3);
  EXPECT_EQ(after.Runs(Difficulties::Extreme), 2);
  EXPECT_EQ(after.gatesPassed, easy.passed + extreme.passed);
  EXPECT_GT(after.secondsPlayed, t.secondsPlayed);
  EXPECT_GE(after.longestRunSeconds, t.longestRunSeconds);
}

}  // namespace
