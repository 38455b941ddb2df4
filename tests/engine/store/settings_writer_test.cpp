// The store's writer: saves leave the frame thread, only changed keys are written, each against
// what the file holds then, and a quit waits for the last commit a bounded time. Real files,
// and another process holding the lock where a lock is the point.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/store/folder_lock.hpp"
#include "engine/store/settings_store.hpp"
#include "support/locking_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::SettingsStore;
using testing_support::LockingProcess;
using testing_support::TempDir;
using Merge = SettingsStore::Merge;
using Value = SettingsStore::Value;

// ASSERT_TRUE in a helper ends just the helper, so after a failed seed the calling test still runs
// on. The store is local and closes on return, which leaves the value on disk for whichever store
// opens the folder next.
void Seed(const std::filesystem::path& folder, const std::string& key, const Value& value) {
  SettingsStore s(folder);
  if (auto* i = std::get_if<int>(&value)) s.SetInt(key, *i);
  if (auto* t = std::get_if<std::string>(&value)) s.SetString(key, *t);
  ASSERT_TRUE(s.SaveNow());
}

// The listener captures this, so the object must stay where it was built. The destructor takes the
// listener away before the vector it writes to is gone.
class Lines {
 public:
  Lines() {
    engine::Log::SetListener([this](engine::LogLevel, std::string_view text) { all.emplace_back(text); });
  }
  ~Lines() { engine::Log::SetListener(nullptr); }
  bool Has(const std::string& part) const {
    for (const auto& l : all)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> all;
};

TEST(SettingsWriter, ASaveWhileAnotherProcessHoldsTheWriteLockReturnsAtOnceAndReadsSeeIt) {
  TempDir dir;
  Seed(dir.path(), "TotalPlays", 1);
  SettingsStore s(dir.path());
  LockingProcess lock(dir.path() / "settings.db", LockingProcess::Kind::Write);
  // Checked first, because without a held lock the failed Flush below would prove nothing.
  ASSERT_TRUE(lock.holding());
  s.SetInt("TotalPlays", 2);
  s.Save();  // handed over: the caller goes on
  EXPECT_EQ(s.GetInt("TotalPlays"), 2) << "a read after a write sees the write";
  // A zero timeout makes this a probe: it asks whether the commit is done without giving it time
  // to finish.
  EXPECT_FALSE(s.Flush(std::chrono::milliseconds(0))) << "not on disk while the lock is held";
  lock.Release();
  EXPECT_TRUE(s.Flush(std::chrono::milliseconds(10000), true));
  // A fresh store has to read the file, so this checks the disk and not the memory of s.
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("TotalPlays"), 2);
}

TEST(SettingsWriter, SavesCommitInOrder) {
  TempDir dir;
  {
    SettingsStore s(dir.path());
    // Both keys carry the same i in each round. If a late commit of an older round overwrote round
    // 200, or a round were written by halves, n and text would show it afterwards.
    for (int i = 1; i <= 200; ++i) {
      s.SetInt("n", i);
      s.SetString("text", "generation " + std::to_string(i));
      s.Save();
    }
    ASSERT_TRUE(s.Flush());
  }
  SettingsStore after(dir.path());
  EXPECT_EQ(after.GetInt("n"), 200);
  EXPECT_EQ(after.GetString("text"), "generation 200");
}

TEST(SettingsWriter, OnlyTheKeysThisSessionChangedAreWritten) {
  TempDir dir;
  Seed(dir.path(), "Volume", 5);
  // Opened before the other writer saves, so this session's picture of the file is Volume 5 and
  // stays so while the file moves on to 9.
  SettingsStore mine(dir.path());
  {
    SettingsStore other(dir.path());  // something else sharing the file
    other.SetInt("Volume", 9);
    other.SetString("Binding", "space");
    ASSERT_TRUE(other.SaveNow());
  }
  // Setting the value that was read leaves the key unchanged. Were it written anyway, the file
  // would fall back from 9 to 5.
  mine.SetInt("Volume", 5);  // what this session read: no change
  mine.SetInt("Comfort", 1);
  ASSERT_TRUE(mine.SaveNow());
  SettingsStore after(dir.path());
  EXPECT_EQ(after.GetInt("Volume"), 9) << "the other writer's value stays";
  EXPECT_EQ(after.GetString("Binding"), "space");
  EXPECT_EQ(after.GetInt("Comfort"), 1);
}

// What a key becomes when another writer saved it after this session read it.
struct MergeCase {
  const char* name;
  Merge merge;
  Value read, other, session;
  bool reset;  // ResetInt instead of SetInt
  Value expected;
};
// GoogleTest finds this by its name and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// The first three rows share read 5 and other 8. Setting 6 yields 8 because the file's counter is
// larger, setting 12 yields 12, and a reset to 0 yields 0, although the larger of 8 and 0 would be
// 8. In the last row the stored y, the session's z and the base x make "y+z/x".
const MergeCase kMerges[] = {
    {"CounterTakesTheLarger", Merge::Larger, 5, 8, 6, false, 8},
    {"CounterGrowsPastTheOther", Merge::Larger, 5, 8, 12, false, 12},
    {"CounterResetOnPurpose", Merge::Larger, 5, 8, 0, true, 0},
    {"IdentityKeepsTheStored", Merge::Stored, std::string("a"), std::string("b"), std::string("c"), false,
     std::string("b")},
    {"SettingTakesThisSessions", Merge::Session, 1, 0, 2, false, 2},
    {"CustomIsAsked", Merge::Custom, std::string("x"), std::string("y"), std::string("z"), false, std::string("y+z/x")},
};

class SettingsMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(SettingsMerge, AValueSavedElsewhereMeetsThisSessionsByTheKeysRule) {
  const MergeCase& c = GetParam();
  TempDir dir;
  Seed(dir.path(), "k", c.read);
  SettingsStore s(dir.path());
  // Each row passes this function, but it suits the string rows alone: std::get<std::string>
  // throws on an int. So the integer rows also show that the rules other than Custom don't call
  // it.
  s.SetRule("k",
            {c.merge, std::nullopt, [](const Value& stored, const Value& session, const std::optional<Value>& base) {
               return Value(std::get<std::string>(stored) + "+" + std::get<std::string>(session) + "/" +
                            (base ? std::get<std::string>(*base) : "none"));
             }});
  // This second store plays the other writer. It has to save after s has read the file and before
  // s saves, or there would be no conflict to settle.
  Seed(dir.path(), "k", c.other);
  bool heard = false;
  s.SetMergedListener([&] { heard = true; });
  if (c.reset)
    s.ResetInt("k", std::get<int>(c.session));
  else if (auto* i = std::get_if<int>(&c.session))
    s.SetInt("k", *i);
  else
    s.SetString("k", std::get<std::string>(c.session));
  ASSERT_TRUE(s.SaveNow());
  SettingsStore after(dir.path());
  EXPECT_EQ(after.values().at("k"), c.expected) << "on disk";
  EXPECT_EQ(s.values().at("k"), c.expected) << "and in this session's memory";
  // The listener is due just when the merge gave something other than what the session set: 8
  // against 6 is heard, 12 against 12 is not.
  EXPECT_EQ(heard, c.expected != c.session) << "the game hears of a merged value";
}

// GoogleTest wants test names that are unique and made of letters and digits, which is why the
// cases are named as single words.
INSTANTIATE_TEST_SUITE_P(Rules, SettingsMerge, ::testing::ValuesIn(kMerges),
                         [](const ::testing::TestParamInfo<MergeCase>& c) { return std::string(c.param.name); });

TEST(SettingsWriter, ACounterNeverGoesDownUnlessResetOnPurpose) {
  TempDir dir;
  Seed(dir.path(), "plays", 50);
  SettingsStore s(dir.path());
  s.SetRule("plays", {Merge::Larger, Value(0), {}});
  // 3 is below the stored 50, so the Larger rule keeps 50. The same store then lowers the key to 0
  // through ResetInt, which shows that the rule yields to a reset and not to a plain set.
  s.SetInt("plays", 3);
  ASSERT_TRUE(s.SaveNow());
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("plays"), 50);
  s.ResetInt("plays", 0);
  ASSERT_TRUE(s.SaveNow());
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("plays"), 0);
}

TEST(SettingsWriter, AFileLockedThroughTheLaunchIsReadInTheBackgroundAndMerged) {
  TempDir dir;
  {
    SettingsStore before(dir.path());
    before.SetString("id", "player-1");
    before.SetInt("plays", 50);
    before.SetInt("sound", 0);
    ASSERT_TRUE(before.SaveNow());
  }
  // Exclusive keeps readers out as well, so the store below opens without having read anything.
  // Under the Write kind, used in other tests here, a new store can still read the file.
  LockingProcess lock(dir.path() / "settings.db", LockingProcess::Kind::Exclusive);
  ASSERT_TRUE(lock.holding());
  // Declared before the store so that it hears what is logged while the store opens, and is
  // destroyed after it, so the listener stays valid while the store closes.
  Lines lines;
  SettingsStore s(dir.path());
  EXPECT_FALSE(s.read());
  // The rules are in place while the lock is still held, and so before the file's values can
  // arrive to be merged.
  s.SetRule("id", {Merge::Stored, std::nullopt, {}});
  s.SetRule("plays", {Merge::Larger, Value(0), {}});
  s.SetRule("sound", {Merge::Session, Value(1), {}});
  int heard = 0;
  s.SetMergedListener([&] { ++heard; });
  s.SetString("id", "new-player");
  s.SetInt("plays", 3);
  // The Session rule would normally let this 1 win over the stored 0. As it equals the rule's
  // default it doesn't count as a choice, and the stored 0 stands.
  s.SetInt("sound", 1);  // the default: not the player's choice
  s.Save();
  lock.Release();
  ASSERT_TRUE(s.Flush(std::chrono::milliseconds(10000), true));
  EXPECT_TRUE(s.read());
  // All three keys end up different from what the session set, yet the listener runs once for the
  // whole merge and not once per key.
  EXPECT_EQ(heard, 1);
  SettingsStore disk(dir.path());
  // The session's memory and the file must agree after the merge, so both go through the same
  // checks.
  for (const SettingsStore* v : {&s, &disk}) {
    EXPECT_EQ(v->GetString("id"), "player-1");
    EXPECT_EQ(v->GetInt("plays"), 50);
    EXPECT_EQ(v->GetInt("sound", 1), 0);
  }
  EXPECT_TRUE(lines.Has("can be read again")) << "says what happened";
  EXPECT_FALSE(lines.Has("nothing was lost"));
}

TEST(SettingsWriter, AQuitWaitsABoundedTimeAndSaysWhatIsLost) {
  TempDir dir;
  Seed(dir.path(), "savedFirstRun", 6);
  SettingsStore s(dir.path());
  LockingProcess lock(dir.path() / "settings.db", LockingProcess::Kind::Write);
  ASSERT_TRUE(lock.holding());
  Lines lines;
  // No Save follows: SavePending has to pick up the unsaved change by itself.
  s.SetInt("savedFirstRun", 7);
  EXPECT_FALSE(s.SavePending());
  EXPECT_TRUE(lines.Has("could not be finished within 3 s")) << ::testing::PrintToString(lines.all);
  EXPECT_TRUE(lines.Has("is lost"));
  // The lock is still held here. It keeps writers out but lets this new store read the earlier
  // value.
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("savedFirstRun"), 6) << "the file keeps what was saved before";
}

TEST(SettingsWriter, AQuitWaitsForALockThatGoesSoon) {
  TempDir dir;
  Seed(dir.path(), "savedFirstRun", 6);
  SettingsStore s(dir.path());
  auto lock = std::make_unique<LockingProcess>(dir.path() / "settings.db", LockingProcess::Kind::Write);
  ASSERT_TRUE(lock->holding());
  s.SetInt("savedFirstRun", 7);
  // The other program lets go once the quit has begun: the quit's first attempt meets the lock
  // and waits it out (its busy wait, then its retries) rather than giving up.
  std::atomic<bool> quitting{false};
  // wait(false) returns at once if the flag is already true, so the release can't be missed even
  // when this thread gets going after the notify.
  std::thread release([&] {
    quitting.wait(false);
    lock->Release();
  });
  quitting = true;
  quitting.notify_one();
  // EXPECT and not ASSERT: returning here would destroy a thread that has not been joined, and
  // that ends the whole program.
  EXPECT_TRUE(s.SavePending());
  release.join();
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("savedFirstRun"), 7);
}

TEST(FolderLock, OneHolderAtATimeAndNoStaleLockAfterAKill) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it runs neither the destructors nor the exit handlers it
  // inherited from the test program.
  if (child == 0) {
    std::unique_ptr<engine::FolderLock> held;
    std::string error;
    const char ok = engine::FolderLock::Take(dir.path(), held, error) == engine::FolderLock::Result::Taken ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    // Keeps held alive, and the lock with it, until the SIGKILL. No destructor gets to release the
    // lock, which is the case under test.
    pause();
    _exit(0);
  }
  char ok = 0;
  // Blocks until the child has reported its attempt, so the parent's Take below can't come first.
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  std::unique_ptr<engine::FolderLock> mine;
  std::string error;
  EXPECT_EQ(engine::FolderLock::Take(dir.path(), mine, error), engine::FolderLock::Result::HeldElsewhere);
  EXPECT_FALSE(mine);
  kill(child, SIGKILL);
  // kill returns before the child is necessarily gone. Waiting for its end makes sure that the
  // kernel has closed its files before the next Take.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(engine::FolderLock::Take(dir.path(), mine, error), engine::FolderLock::Result::Taken) << error;
  std::unique_ptr<engine::FolderLock> second;
  EXPECT_EQ(engine::FolderLock::Take(dir.path(), second, error), engine::FolderLock::Result::HeldElsewhere)
      << "a second taker in the same process is refused too";
  close(ready[0]);
  close(ready[1]);
}

TEST(FolderLock, APlantedLinkIsNotFollowed) {
  TempDir dir;
  // The link's target doesn't exist, so an open that followed the link and created the file would
  // leave "elsewhere" behind for the last check to find.
  std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / engine::FolderLock::kFileName);
  std::unique_ptr<engine::FolderLock> lock;
  std::string error;
  EXPECT_EQ(engine::FolderLock::Take(dir.path(), lock, error), engine::FolderLock::Result::Failed);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
}

// A later copy (another process) asks the holder to come to the front; the holder hears it once
// however many asked, never waits for it, and takes the FIFO with it when it goes.
TEST(FolderLock, ALaterCopyAsksTheHolderToComeToTheFront) {
  TempDir dir;
  std::unique_ptr<engine::FolderLock> holder;
  std::string error;
  ASSERT_EQ(engine::FolderLock::Take(dir.path(), holder, error), engine::FolderLock::Result::Taken) << error;
  ASSERT_TRUE(holder->Listen(error)) << error;
  EXPECT_FALSE(holder->ShowAsked()) << "nobody asked yet";
  const auto askFromAnotherProcess = [&] {
    const pid_t child = fork();
    // The answer travels back as the exit status, 0 for true. The parent also checks WIFEXITED, so
    // a child ended by a signal counts as a failure.
    if (child == 0) _exit(engine::FolderLock::AskHolderToShow(dir.path()) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  EXPECT_TRUE(askFromAnotherProcess());
  EXPECT_TRUE(askFromAnotherProcess());
  EXPECT_TRUE(holder->ShowAsked());
  EXPECT_FALSE(holder->ShowAsked()) << "two asks, one answer";
  const auto fifo = dir.path() / engine::FolderLock::kAskFileName;
  ASSERT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(std::filesystem::status(fifo).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Destroying the holder removes the FIFO, after which an ask finds nobody and reports false.
  holder.reset();
  EXPECT_FALSE(std::filesystem::exists(fifo));
  EXPECT_FALSE(engine::FolderLock::AskHolderToShow(dir.path())) << "nobody holds the folder";
}

// What may lie in the FIFO's place, and what a later copy does with it: nothing is written
// where no holder listens, nothing but the player's own FIFO is opened, and nothing waits.
struct AskCase {
  const char* name;
  std::function<void(const std::filesystem::path& folder)> plant;
  const char* listened;  // a FIFO given a reader, so that a byte sent there would show
};
void PrintTo(const AskCase& c, std::ostream* os) { *os << c.name; }

const std::filesystem::path kPlanted = engine::FolderLock::kAskFileName;
const AskCase kAsks[] = {
    {"NothingThere", [](const std::filesystem::path&) {}, nullptr},
    {"AFifoLeftByACopyThatIsGone",
     [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo((f / kPlanted).c_str(), 0600), 0); }, nullptr},
    {"APlainFile", [](const std::filesystem::path& f) { std::ofstream(f / kPlanted) << "saved"; }, nullptr},
    {"ALinkToAFile",
     [](const std::filesystem::path& f) {
       std::ofstream(f / "target") << "saved";
       std::filesystem::create_symlink(f / "target", f / kPlanted);
     },
     nullptr},
    {"ALinkToAListenedFifo",
     [](const std::filesystem::path& f) {
       ASSERT_EQ(mkfifo((f / "elsewhere").c_str(), 0600), 0);
       std::filesystem::create_symlink(f / "elsewhere", f / kPlanted);
     },
     "elsewhere"},
    {"AnotherUsersFifo",
     [](const std::filesystem::path& f) {
       // Both assertions and the skip return from this lambda alone, so the test has to look at
       // IsSkipped itself after planting.
       ASSERT_EQ(mkfifo((f / kPlanted).c_str(), 0666), 0);
       if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
       ASSERT_EQ(chown((f / kPlanted).c_str(), 65534, 65534), 0);
     },
     engine::FolderLock::kAskFileName},
};

class FolderLockAsk : public ::testing::TestWithParam<AskCase> {};

TEST_P(FolderLockAsk, ALaterCopyWritesNothingWhereNoHolderOfItsOwnListens) {
  TempDir dir;
  GetParam().plant(dir.path());
  if (::testing::Test::IsSkipped()) return;
  // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer that never comes.
  const int reader = GetParam().listened ? open((dir.path() / GetParam().listened).c_str(), O_RDONLY | O_NONBLOCK) : -1;
  EXPECT_FALSE(engine::FolderLock::AskHolderToShow(dir.path()));
  if (reader >= 0) {
    char byte;
    // 0 means that no writer has the FIFO open and -1 that one has but sent nothing. A result of 1
    // would be a byte that went astray.
    EXPECT_LE(read(reader, &byte, 1), 0) << "nothing sent";
    close(reader);
  }
  if (std::filesystem::exists(dir.path() / "target")) {
    std::ifstream in(dir.path() / "target");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "saved");
  }
  // The next holder makes its own FIFO in that place, through no link.
  std::unique_ptr<engine::FolderLock> holder;
  std::string error;
  ASSERT_EQ(engine::FolderLock::Take(dir.path(), holder, error), engine::FolderLock::Result::Taken) << error;
  ASSERT_TRUE(holder->Listen(error)) << error;
  // symlink_status looks at the entry itself. A link left in place that leads to a FIFO would pass
  // with status but fails here.
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(dir.path() / kPlanted)));
  EXPECT_TRUE(engine::FolderLock::AskHolderToShow(dir.path()));
  EXPECT_TRUE(holder->ShowAsked());
}

INSTANTIATE_TEST_SUITE_P(Places, FolderLockAsk, ::testing::ValuesIn(kAsks),
                         [](const ::testing::TestParamInfo<AskCase>& c) { return std::string(c.param.name); });

}  // namespace
