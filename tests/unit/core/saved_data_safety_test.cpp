// What a player keeps when another program holds the settings file locked while the game starts
// and lets go later (mid-menu, mid-run, at the quit) or never: the real game on the headless
// engine, a real settings file, and another process holding the lock. Each row says what the
// player keeps; none loses the saved player, counters, bests or boards.
#include <gtest/gtest.h>

#include <chrono>

#include "core/settings_keys.hpp"
#include "core/top_scores_text.hpp"
#include "support/locking_process.hpp"
#include "support/menu_fixture.hpp"

using game::Difficulties;
using menu_test::MenuFixture;
using testing_support::LockingProcess;
namespace keys = game::keys;

namespace {

// Seven launches of play, as a player leaves them.
void SavePlayer(const std::filesystem::path& folder) {
  engine::SettingsStore s(folder);
  s.SetString(keys::kUserGuid, "player-1");
  s.SetInt(keys::kSavedFirstRun, 7);
  s.SetInt(keys::kTotalPlays, 50);
  s.SetInt(keys::kBannerShowCount, 9);
  s.SetInt(keys::kBestScore, 500);
  s.SetInt(keys::kEasyBestScore, 12);
  s.SetString(keys::kNormalScores, game::TopScoresText(keys::kNormalScores, {500, 450, 420, 410}));
  s.SetString(keys::kEasyScores, game::TopScoresText(keys::kEasyScores, {12, 7, 0, 0}));
  s.SetInt(keys::kSoundsOn, 0);
  s.SetInt(keys::kLanguage, 2);
  ASSERT_TRUE(s.SaveNow());
}

enum class Release { MidMenu, MidRun, AtQuit, Never };

struct LockRow {
  const char* name;
  Release release;
  bool keepsThisSession;  // this session's run reaches the file too
};
void PrintTo(const LockRow& row, std::ostream* os) { *os << row.name; }

const LockRow kRows[] = {
    {"ReleasedMidMenu", Release::MidMenu, true},
    {"ReleasedMidRun", Release::MidRun, true},
    {"ReleasedAtQuit", Release::AtQuit, true},
    {"HeldThroughTheQuit", Release::Never, false},
};

class LockThroughLaunch : public ::testing::TestWithParam<LockRow> {};

// Frames until the store has read the file (the writer tries every second); the bound is only for
// a machine that has stopped.
bool UntilRead(MenuFixture& f) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!f.h.engine().store().read()) {
    if (std::chrono::steady_clock::now() > end) return false;
    f.h.Frame();
  }
  f.h.Frame();
  return true;
}

TEST_P(LockThroughLaunch, ThePlayerKeepsTheSavedPlayerCountersBestsAndBoards) {
  const LockRow& row = GetParam();
  MenuFixture f;
  const auto folder = f.h.dataDir().path();
  SavePlayer(folder);
  std::vector<std::string> lines;
  engine::Log::SetListener([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  std::unique_ptr<LockingProcess> locker;
  // The launch's read meets the lock (taken while no connection of the game has the file open).
  f.h.engine().ReopenStore(
      [&] { locker = std::make_unique<LockingProcess>(folder / "settings.db", LockingProcess::Kind::Exclusive); });
  LockingProcess& lock = *locker;
  ASSERT_TRUE(lock.holding());
  ASSERT_FALSE(f.h.engine().store().read());
  f.Launch();
  EXPECT_NE(f.state().UserGUID, "player-1") << "nothing could be read: the game plays from memory";

  if (row.release == Release::MidMenu) {
    lock.Release();
    ASSERT_TRUE(UntilRead(f));
    EXPECT_EQ(f.state().UserGUID, "player-1") << "the game takes the saved player back at once";
    EXPECT_EQ(f.state().TotalPlays, 50);
    EXPECT_EQ(f.state().NormalScores, (std::array<int, 4>{500, 450, 420, 410}));
  }
  f.StartRunning(Difficulties::Easy);
  if (row.release == Release::MidRun) {
    lock.Release();
    ASSERT_TRUE(UntilRead(f));
  }
  f.EndRun(3);
  ASSERT_TRUE(f.ScreenUp(game::ScreenType::Results));
  if (row.release == Release::AtQuit) lock.Release();
  const bool finished = f.h.engine().store().SavePending();
  EXPECT_EQ(finished, row.keepsThisSession);
  // The game closes (its store with it) and only then does the other program let go: a writer
  // still trying after the quit's wait would otherwise see the lock go while the game lives on.
  f.h.engine().ReopenStore([&] { lock.Release(); });

  engine::SettingsStore after(folder);
  EXPECT_EQ(after.GetString(keys::kUserGuid), "player-1") << "the same player";
  EXPECT_GE(after.GetInt(keys::kSavedFirstRun), 7);
  EXPECT_GE(after.GetInt(keys::kTotalPlays), 50);
  EXPECT_GE(after.GetInt(keys::kBannerShowCount), 9);
  EXPECT_EQ(after.GetInt(keys::kBestScore), 500);
  EXPECT_EQ(after.GetInt(keys::kEasyBestScore), 12);
  EXPECT_EQ(after.GetString(keys::kNormalScores), game::TopScoresText(keys::kNormalScores, {500, 450, 420, 410}));
  EXPECT_EQ(after.GetInt(keys::kSoundsOn, 1), 0) << "a setting the player did not change here stays";
  EXPECT_EQ(after.GetInt(keys::kLanguage, 0), 2);
  if (row.keepsThisSession) {
    EXPECT_EQ(after.GetString(keys::kEasyScores), game::TopScoresText(keys::kEasyScores, {12, 7, 3, 0}))
        << "this session's run joins the saved board";
    EXPECT_EQ(after.GetInt(keys::kLastScore), 3);
  } else {
    EXPECT_EQ(after.GetString(keys::kEasyScores), game::TopScoresText(keys::kEasyScores, {12, 7, 0, 0}));
  }
  for (const auto& l : lines) EXPECT_EQ(l.find("nothing was lost"), std::string::npos) << l;
  engine::Log::SetListener(nullptr);
}

INSTANTIATE_TEST_SUITE_P(SavedData, LockThroughLaunch, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<LockRow>& row) { return std::string(row.param.name); });

// Another program's write lock during a run and at the quit: the game plays on, and the quit
// saves once the lock goes (within its wait) or says what it lost.
TEST(SavedDataSafety, AWriteLockDuringARunDelaysTheSavesAndLosesNothing) {
  MenuFixture f;
  const auto folder = f.h.dataDir().path();
  SavePlayer(folder);
  f.h.engine().ReopenStore();
  f.Launch();
  ASSERT_EQ(f.state().UserGUID, "player-1");
  LockingProcess lock(folder / "settings.db", LockingProcess::Kind::Write);
  ASSERT_TRUE(lock.holding());
  f.PlayRun(Difficulties::Easy, 9);
  f.PlayRun(Difficulties::Easy, 4);
  const int plays = f.state().TotalPlays;
  EXPECT_EQ(f.state().EasyScores, (std::array<int, 4>{12, 9, 7, 4})) << "the game goes on from memory";
  EXPECT_EQ(engine::SettingsStore(folder).GetInt(keys::kTotalPlays), 50) << "nothing written while locked";
  lock.Release();
  ASSERT_TRUE(f.h.engine().store().SavePending());
  engine::SettingsStore after(folder);
  EXPECT_EQ(after.GetInt(keys::kTotalPlays), plays);
  EXPECT_GT(plays, 50);
  EXPECT_EQ(after.GetInt(keys::kSavedFirstRun), 8);
  EXPECT_EQ(after.GetString(keys::kEasyScores), game::TopScoresText(keys::kEasyScores, {12, 9, 7, 4}));
  EXPECT_EQ(after.GetString(keys::kUserGuid), "player-1");
}

// Counters a file from elsewhere holds at the int's end stay there instead of wrapping round.
TEST(SavedDataSafety, CountersAtTheirEndStayThere) {
  constexpr int kEnd = 2147483647;
  MenuFixture f;
  {
    engine::SettingsStore s(f.h.dataDir().path());
    s.SetString(keys::kUserGuid, "player-1");
    for (const char* key : {keys::kSavedFirstRun, keys::kTotalPlays, keys::kBannerShowCount}) s.SetInt(key, kEnd);
    ASSERT_TRUE(s.SaveNow());
  }
  f.h.engine().ReopenStore();
  f.Launch();
  EXPECT_EQ(f.state().TotalLaunches, kEnd);
  f.PlayRun(Difficulties::Normal, 2);
  EXPECT_EQ(f.state().TotalPlays, kEnd);
  ASSERT_TRUE(f.h.engine().store().SavePending());
  engine::SettingsStore after(f.h.dataDir().path());
  for (const char* key : {keys::kSavedFirstRun, keys::kTotalPlays, keys::kBannerShowCount})
    EXPECT_EQ(after.GetInt(key), kEnd) << key;
}

}  // namespace
