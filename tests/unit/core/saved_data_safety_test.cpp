// What a player keeps when another program holds the settings file locked while the game starts
// and lets go later (mid-menu, mid-run, at the quit) or never: the real game on the headless
// engine, a real settings file, and another process holding the lock. Each row says what the
// player keeps; none loses the saved player, counters, bests or boards.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/settings_keys.hpp"
#include "core/top_scores_text.hpp"
#include "engine/core/log.hpp"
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

// Another program's write lock during a run and at the quit: the game plays on from memory; the
// quit saves it all once the lock has gone, or, with the lock still held when its wait ends,
// says in one line that this session's changes are lost and leaves what was saved before.
struct WriteLockRow {
  const char* name;
  bool goneBeforeTheQuit;
};
void PrintTo(const WriteLockRow& row, std::ostream* os) { *os << row.name; }

class WriteLockDuringARun : public ::testing::TestWithParam<WriteLockRow> {};

TEST_P(WriteLockDuringARun, ThePlayerKeepsWhatWasSavedAndTheQuitSavesOrSaysWhatIsLost) {
  const WriteLockRow& row = GetParam();
  MenuFixture f;
  const auto folder = f.h.dataDir().path();
  SavePlayer(folder);
  f.h.engine().ReopenStore();
  f.Launch();
  ASSERT_EQ(f.state().UserGUID, "player-1");
  ASSERT_TRUE(f.h.engine().store().SaveNow()) << "the launch's count is on disk before the lock";
  LockingProcess lock(folder / "settings.db", LockingProcess::Kind::Write);
  ASSERT_TRUE(lock.holding());
  f.PlayRun(Difficulties::Easy, 9);
  f.PlayRun(Difficulties::Easy, 4);
  const int plays = f.state().TotalPlays;
  EXPECT_EQ(f.state().EasyScores, (std::array<int, 4>{12, 9, 7, 4})) << "the game goes on from memory";
  EXPECT_EQ(engine::SettingsStore(folder).GetInt(keys::kTotalPlays), 50) << "nothing written while locked";
  if (row.goneBeforeTheQuit) lock.Release();
  std::vector<std::string> errors;
  engine::Log::SetListener([&errors](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  });
  const bool saved = f.h.engine().store().SavePending();
  engine::Log::SetListener(nullptr);
  // What the quit left in the file, read while the other program still holds its write lock in
  // the second row (the game's writer would try again once it goes; a quitting game is gone by
  // then).
  engine::SettingsStore after(folder);
  EXPECT_EQ(after.GetString(keys::kUserGuid), "player-1");
  EXPECT_EQ(after.GetInt(keys::kSavedFirstRun), 8);
  EXPECT_EQ(after.GetString(keys::kNormalScores), game::TopScoresText(keys::kNormalScores, {500, 450, 420, 410}));
  EXPECT_EQ(after.GetInt(keys::kBestScore), 500);
  if (row.goneBeforeTheQuit) {
    EXPECT_TRUE(saved) << ::testing::PrintToString(errors);
    EXPECT_EQ(after.GetInt(keys::kTotalPlays), plays);
    EXPECT_GT(plays, 50);
    EXPECT_EQ(after.GetString(keys::kEasyScores), game::TopScoresText(keys::kEasyScores, {12, 9, 7, 4}));
  } else {
    EXPECT_FALSE(saved);
    const auto quitLine = std::find_if(errors.begin(), errors.end(), [](const std::string& e) {
      return e.find("could not be finished within 3 s") != std::string::npos;
    });
    ASSERT_NE(quitLine, errors.end()) << ::testing::PrintToString(errors);
    EXPECT_NE(quitLine->find("is lost"), std::string::npos) << *quitLine;
    // What was saved before the lock stays as it was: nothing is set back.
    EXPECT_EQ(after.GetInt(keys::kTotalPlays), 50);
    EXPECT_EQ(after.GetString(keys::kEasyScores), game::TopScoresText(keys::kEasyScores, {12, 7, 0, 0}));
    EXPECT_EQ(after.GetInt(keys::kEasyBestScore), 12);
  }
  lock.Release();
}

const WriteLockRow kWriteLockRows[] = {
    {"GoneBeforeTheQuit", true},
    {"HeldThroughTheQuit", false},
};
INSTANTIATE_TEST_SUITE_P(SavedData, WriteLockDuringARun, ::testing::ValuesIn(kWriteLockRows),
                         [](const ::testing::TestParamInfo<WriteLockRow>& row) { return std::string(row.param.name); });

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

// Two copies of the game on one data folder. The folder lock keeps a second game out; this is
// what anything else sharing the file meets, and what saves do where the lock could not be
// taken. Each copy is a process of its own playing the real game from what it read at its
// launch, step by step as the row says; neither's best, board entries or plays are lost.
struct CopyStep {
  int copy;   // 0 or 1
  char what;  // 'L' launch, 'R' a run, 'Q' an orderly quit
  Difficulties difficulty = Difficulties::Normal;
  int score = 0;
};
struct CopyAnswer {
  bool ok = false;
  int plays = 0;  // the copy's own counts after the step
  int launches = 0;
};

// One copy of the game in a child process, doing what it is sent one step at a time.
class GameCopy {
 public:
  explicit GameCopy(const std::filesystem::path& shared) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      Serve(shared, toChild[0], fromChild[1]);
      _exit(0);
    }
    close(toChild[0]);
    close(fromChild[1]);
    to_ = toChild[1];
    from_ = fromChild[0];
  }
  ~GameCopy() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  GameCopy(const GameCopy&) = delete;
  GameCopy& operator=(const GameCopy&) = delete;

  // Sends a step and waits for it to be done (the bound only for a machine that has stopped).
  CopyAnswer Do(const CopyStep& step) {
    CopyAnswer answer;
    if (pid_ <= 0 || write(to_, &step, sizeof step) != sizeof step) return answer;
    pollfd done{from_, POLLIN, 0};
    if (poll(&done, 1, 300000) != 1 || read(from_, &answer, sizeof answer) != sizeof answer) return {};
    return answer;
  }

 private:
  static void Serve(const std::filesystem::path& shared, int in, int out) {
    engine::Log::SetEchoToStderr(false);
    std::unique_ptr<MenuFixture> f;
    for (CopyStep step; read(in, &step, sizeof step) == sizeof step;) {
      bool ok = true;
      switch (step.what) {
        case 'L':
          f = std::make_unique<MenuFixture>();
          // This copy's data folder is the shared one.
          f->h.engine().ReopenStore([&] {
            const auto own = f->h.dataDir().path();
            std::filesystem::remove_all(own);
            std::filesystem::create_directory_symlink(shared, own);
          });
          f->Launch();
          break;
        case 'R': f->PlayRun(step.difficulty, step.score); break;
        case 'Q': ok = f->h.engine().store().SavePending(); break;
      }
      const CopyAnswer answer{ok && !::testing::Test::HasFailure(), f ? f->state().TotalPlays : 0,
                              f ? f->state().TotalLaunches : 0};
      if (write(out, &answer, sizeof answer) != sizeof answer || step.what == 'Q') return;
    }
  }

  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

struct CopiesRow {
  const char* name;
  std::vector<CopyStep> steps;
};
void PrintTo(const CopiesRow& row, std::ostream* os) { *os << row.name; }

const CopiesRow kCopies[] = {
    {"OneQuitsBeforeTheOtherPlays",
     {{0, 'L'},
      {1, 'L'},
      {0, 'R', Difficulties::Normal, 600},
      {0, 'Q'},
      {1, 'R', Difficulties::Normal, 430},
      {1, 'R', Difficulties::Easy, 9},
      {1, 'Q'}}},
    {"RunsInTurnTheBetterBestFirst",
     {{0, 'L'},
      {1, 'L'},
      {0, 'R', Difficulties::Normal, 700},
      {1, 'R', Difficulties::Normal, 520},
      {0, 'R', Difficulties::Easy, 20},
      {1, 'R', Difficulties::Easy, 15},
      {1, 'Q'},
      {0, 'Q'}}},
    {"TheLaterLaunchQuitsFirst",
     {{0, 'L'},
      {0, 'R', Difficulties::Normal, 460},
      {1, 'L'},
      {1, 'R', Difficulties::Normal, 505},
      {1, 'Q'},
      {0, 'R', Difficulties::Normal, 415},
      {0, 'Q'}}},
};

class TwoCopies : public ::testing::TestWithParam<CopiesRow> {};

TEST_P(TwoCopies, NeitherLosesItsBestItsBoardEntriesOrItsPlays) {
  testing_support::TempDir shared;
  SavePlayer(shared.path());
  GameCopy copies[] = {GameCopy(shared.path()), GameCopy(shared.path())};
  int plays[2] = {0, 0}, launches[2] = {0, 0};
  // What the player should find: the saved board and bests with every run of both copies in them.
  std::vector<int> normal = {500, 450, 420, 410}, easy = {12, 7, 0, 0};
  for (const CopyStep& step : GetParam().steps) {
    const CopyAnswer answer = copies[step.copy].Do(step);
    ASSERT_TRUE(answer.ok) << "copy " << step.copy << " step " << step.what;
    plays[step.copy] = answer.plays;
    launches[step.copy] = answer.launches;
    if (step.what == 'R') (step.difficulty == Difficulties::Normal ? normal : easy).push_back(step.score);
  }
  const auto top = [](std::vector<int> scores) {
    std::sort(scores.rbegin(), scores.rend());
    return std::array<int, 4>{scores[0], scores[1], scores[2], scores[3]};
  };
  engine::SettingsStore after(shared.path());
  EXPECT_EQ(after.GetString(keys::kUserGuid), "player-1");
  EXPECT_EQ(after.GetString(keys::kNormalScores), game::TopScoresText(keys::kNormalScores, top(normal)));
  EXPECT_EQ(after.GetString(keys::kEasyScores), game::TopScoresText(keys::kEasyScores, top(easy)));
  EXPECT_EQ(after.GetInt(keys::kBestScore), top(normal)[0]);
  EXPECT_EQ(after.GetInt(keys::kEasyBestScore), top(easy)[0]);
  EXPECT_EQ(after.GetInt(keys::kTotalPlays), std::max(plays[0], plays[1])) << "the larger count of the two";
  EXPECT_GT(after.GetInt(keys::kTotalPlays), 50);
  // A launch after the other copy's first save counts on from it.
  EXPECT_EQ(after.GetInt(keys::kSavedFirstRun), std::max(launches[0], launches[1]));
  EXPECT_GE(after.GetInt(keys::kSavedFirstRun), 8);
  EXPECT_EQ(after.GetInt(keys::kSoundsOn, 1), 0) << "a setting neither copy changed stays";
  EXPECT_EQ(after.GetInt(keys::kLanguage, 0), 2);
}

INSTANTIATE_TEST_SUITE_P(SavedData, TwoCopies, ::testing::ValuesIn(kCopies),
                         [](const ::testing::TestParamInfo<CopiesRow>& row) { return std::string(row.param.name); });

}  // namespace
