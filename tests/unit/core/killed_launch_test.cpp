// Launches of the real game killed at a store write: a forked child plays a launch on a real
// settings file and is killed (SIGKILL) just before its Nth write, sync or truncate of the file.
// A first launch killed at any of them leaves no player or one, never a second id for the same
// player; kills across many launches (while playing, at the results, in the quit's commit)
// never leave the file unreadable or any counter, best or board behind where it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "core/scene_values.hpp"
#include "core/settings_keys.hpp"
#include "core/top_scores_text.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "scenes/scene_catalog.hpp"
#include "support/headless_engine.hpp"
#include "support/killing_vfs.hpp"
#include "support/temp_dir.hpp"
#include "ui/autoplay_bot.hpp"

namespace {

namespace keys = game::keys;
using testing_support::InstallKillingVfs;
using testing_support::SetKillPhase;

// One launch of the real game on `folder`: the loading scene, the menu, `playSeconds` of the
// bot playing runs, and an orderly quit. Phases of the frame thread: F first launch's loading,
// L loading, P play, Q the quit's wait for the last commit.
void PlayLaunch(const std::filesystem::path& folder, double playSeconds, bool firstLaunch) {
  testing_support::FreshLaunchState fresh;
  engine::Log::SetEchoToStderr(std::getenv("KILL_DEBUG") != nullptr);
  game::SceneValues::Set("duration", "0");
  game::AutoplayConfig::enabled = playSeconds > 0;
  game::AutoplayConfig::missRate = 0.2f;
  SetKillPhase(firstLaunch ? 'F' : 'L');
  engine::HeadlessPlatform platform;
  engine::Engine e(platform, std::make_unique<engine::SettingsStore>(folder));
  game::RegisterScenes(e.scenes());
  bool inGame = false;
  e.onSceneLoaded = [&](const std::string& name, int) { inGame = inGame || name == game::kGameSceneName; };
  e.scenes().RequestLoad(0);
  // The loading waits for the (unreachable) content server in real time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!inGame && std::chrono::steady_clock::now() < end) e.RunFrame();
  e.RunFrame();
  SetKillPhase('P');
  const double until = e.time().unscaledTime + playSeconds;
  while (e.time().unscaledTime < until) e.RunFrame();
  SetKillPhase('Q');
  e.store().SavePending();
}

struct Child {
  bool killed = false;
  char phase = 0;  // where it was killed
  long ops = 0;    // writes counted, when it ran to its end
};

// Plays a launch in a child killed just before its `killAt`-th write (0: never).
Child RunChild(const std::filesystem::path& folder, double playSeconds, long killAt, bool firstLaunch = false) {
  int report[2];
  if (pipe(report) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    InstallKillingVfs(killAt, report[1]);
    PlayLaunch(folder, playSeconds, firstLaunch);
    const long ops = testing_support::CountedFileOps();
    const char end = 'E';
    if (write(report[1], &end, 1) != 1 || write(report[1], &ops, sizeof ops) != sizeof ops) _exit(3);
    _exit(0);
  }
  close(report[1]);
  Child c;
  char what = 0;
  if (read(report[0], &what, 1) == 1) {
    if (what == 'E') {
      if (read(report[0], &c.ops, sizeof c.ops) != sizeof c.ops) c.ops = 0;
    } else {
      c.phase = what;
    }
  }
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  c.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return c;
}

// What the player has on disk, as far as it may only grow.
struct Saved {
  bool moved = false;
  std::string id;
  std::map<std::string, int> counters;
  std::map<std::string, std::array<int, 4>> boards;
};
const char* const kCounters[] = {keys::kSavedFirstRun, keys::kTotalPlays,    keys::kBannerShowCount,
                                 keys::kBestScore,     keys::kEasyBestScore, keys::kExtremeBestScore};
const char* const kBoards[] = {keys::kEasyScores, keys::kNormalScores, keys::kExtremeScores};

Saved Read(const std::filesystem::path& folder) {
  engine::SettingsStore s(folder);
  Saved out;
  out.moved = s.movedAside().has_value();
  out.id = s.GetString(keys::kUserGuid);
  for (const char* key : kCounters) out.counters[key] = s.GetInt(key, 0);
  for (const char* key : kBoards) {
    std::array<int, 4> board{};
    game::ReadTopScoresText(s.GetString(key, keys::kNoScores), key, board, nullptr);
    out.boards[key] = board;
  }
  return out;
}

// How many writes one launch makes, from a launch that is not killed.
long WritesOfALaunch(const std::filesystem::path& folder, double playSeconds) {
  return RunChild(folder, playSeconds, 0).ops;
}

TEST(KilledLaunch, AFirstLaunchKilledAtAnyStoreWriteLeavesNoPlayerOrOneNeverASecondId) {
  long total = 0;
  {
    testing_support::TempDir probe;
    total = WritesOfALaunch(probe.path(), 0);
  }
  ASSERT_GT(total, 3) << "a first launch writes its file";
  long killed = 0;
  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE("killed before write " + std::to_string(n) + " of " + std::to_string(total));
    testing_support::TempDir dir;
    const Child first = RunChild(dir.path(), 0, n, true);
    // Saves made while a commit is under way are written together, so a launch may make a write
    // or two fewer than the one counted: then it ran to its end, and that is checked the same way.
    if (first.killed) ++killed;
    const Saved after = Read(dir.path());
    ASSERT_FALSE(after.moved) << "a killed write never damages the file";
    if (!first.killed) {
      ASSERT_FALSE(after.id.empty()) << "a launch that ran to its end saved its player";
    }
    if (!after.id.empty()) {
      EXPECT_EQ(after.counters.at(keys::kSavedFirstRun), 1) << "the player was saved with the first launch's count";
    }
    const Child second = RunChild(dir.path(), 0, 0);
    ASSERT_FALSE(second.killed);
    const Saved next = Read(dir.path());
    ASSERT_FALSE(next.id.empty());
    if (!after.id.empty()) {
      EXPECT_EQ(next.id, after.id) << "the same player: the second launch is not a first one";
      EXPECT_EQ(next.counters.at(keys::kSavedFirstRun), 2);
    } else {
      EXPECT_EQ(next.counters.at(keys::kSavedFirstRun), 1) << "no player was left: this is the first launch";
    }
  }
  EXPECT_GT(killed, total / 2) << "the launches were killed at their writes";
}

// SHAPEGATE_KILL_ROUNDS=N for a long run; the summary line says where the kills landed.
TEST(KilledLaunch, KillsAcrossManyLaunchesNeverDamageTheFileOrSetAnythingBack) {
  const char* rounds = std::getenv("SHAPEGATE_KILL_ROUNDS");
  const int kRounds = rounds ? std::max(1, std::atoi(rounds)) : 24;
  constexpr double kPlaySeconds = 60;
  std::mt19937 rng(20261225);
  auto dir = std::make_unique<testing_support::TempDir>();
  long writes = 0;
  {
    testing_support::TempDir probe;
    writes = WritesOfALaunch(probe.path(), kPlaySeconds);
  }
  ASSERT_GT(writes, 10);
  std::map<char, int> kills;
  int launches = 0;
  Saved before = Read(dir->path());
  for (int round = 0; round < kRounds; ++round) {
    // Every so often a new player: first launches get their share of the kills.
    if (round % 6 == 5) {
      dir = std::make_unique<testing_support::TempDir>();
      before = Read(dir->path());
    }
    // A first launch writes little: its kills are drawn from its own few writes.
    const bool firstLaunch = before.id.empty();
    const long killAt = std::uniform_int_distribution<long>(1, firstLaunch ? 30 : writes + writes / 4)(rng);
    const Child c = RunChild(dir->path(), kPlaySeconds, killAt, firstLaunch);
    ++launches;
    // A first launch's kills count as such, whatever the frame was doing (saves are written
    // on the writer thread, a little after they are made).
    if (c.killed) ++kills[firstLaunch ? 'F' : c.phase];
    const Saved after = Read(dir->path());
    ASSERT_FALSE(after.moved) << "round " << round;
    if (!before.id.empty()) {
      ASSERT_EQ(after.id, before.id) << "round " << round << ": the player stays the player";
    }
    for (const char* key : kCounters)
      ASSERT_GE(after.counters.at(key), before.counters.at(key)) << "round " << round << " " << key;
    for (const char* key : kBoards)
      for (std::size_t i = 0; i < 4; ++i)
        ASSERT_GE(after.boards.at(key)[i], before.boards.at(key)[i]) << "round " << round << " " << key;
    before = after;
  }
  int total = 0;
  for (const auto& [phase, n] : kills) total += n;
  std::printf("kill run: %d launches, %d killed (first launch %d, launch %d, play %d, quit %d)\n", launches, total,
              kills['F'], kills['L'], kills['P'], kills['Q']);
  EXPECT_GT(total, 0);
}

}  // namespace
