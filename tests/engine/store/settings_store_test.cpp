/*
 * Exercises a settings store against real folders: typed values are held in memory, written by a
 * save, and read back by a second store on the same folder, which shows what is on disk and not
 * what the first one remembers. Some tests put a broken file or an impossible folder in the way
 * and capture the error log through a listener, which is global and has to be cleared before the
 * captured string goes away. The last test kills a child process during its saves and inspects
 * what is left.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::SettingsStore;
using testing_support::TempDir;

TEST(SettingsStore, KeepsTypedValuesInMemoryUntilSaved) {
  TempDir dir;
  {
    SettingsStore s(dir.path());
    s.SetInt("plays", 3);
    s.SetFloat("volume", 0.25f);
    s.SetString("guid", "ab-cd");
    EXPECT_EQ(s.GetInt("plays"), 3);
    // Opened while s still holds unsaved values, so it sees the folder as the disk has it.
    SettingsStore other(dir.path());
    EXPECT_FALSE(other.HasKey("plays")) << "nothing reaches the disk before a save";
    ASSERT_TRUE(s.SaveNow());
  }
  SettingsStore again(dir.path());
  EXPECT_EQ(again.GetInt("plays"), 3);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_EQ(again.GetString("guid"), "ab-cd");
}

// What an orderly quit does: a save only when something was put since the last one.
TEST(SettingsStore, SavePendingWritesWhatWasPutSinceTheLastSave) {
  TempDir dir;
  SettingsStore s(dir.path());
  EXPECT_FALSE(s.hasUnsaved());
  s.SetInt("savedFirstRun", 2);
  s.DeleteKey("gone");
  EXPECT_TRUE(s.hasUnsaved());
  ASSERT_TRUE(s.SavePending());
  EXPECT_FALSE(s.hasUnsaved());
  EXPECT_EQ(SettingsStore(dir.path()).GetInt("savedFirstRun"), 2);
  EXPECT_TRUE(s.SavePending()) << "nothing new: nothing to do";
}

TEST(SettingsStore, ValuesOfTheWrongTypeOrMissingReadAsTheDefault) {
  SettingsStore s;
  s.SetString("soundsOn", "yes");
  s.SetInt("userguid", 7);
  // The text is not turned into a number: the stored type has to match the getter's.
  EXPECT_EQ(s.GetInt("soundsOn", 1), 1);
  EXPECT_EQ(s.GetString("userguid", "TEST_GUID"), "TEST_GUID");
  EXPECT_FLOAT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(s.GetInt("missing"), 0);
}

// The data folder as the XDG rules have it, never under the folder the game was started from.
TEST(SettingsStore, FindsTheDataFolderByTheXdgRules) {
  struct Env {
    const char* xdg;       // null: unset
    const char* home;      // null: unset
    const char* expected;  // "passwd": the password database's home; null: none at all
  };
  // An empty or relative XDG_DATA_HOME counts as unset and HOME takes over; a relative HOME is
  // passed over too, leaving the home from the password database.
  const Env cases[] = {
      {"/tmp/xdg-test", "/home/x", "/tmp/xdg-test/shapegate"},
      {"", "/home/x", "/home/x/.local/share/shapegate"},
      {nullptr, "/home/x", "/home/x/.local/share/shapegate"},
      {"relative/data", "/home/x", "/home/x/.local/share/shapegate"},
      {nullptr, nullptr, "passwd"},
      {"relative", "also-relative", "passwd"},
  };
  // Copied into strings because setenv may invalidate what getenv returned; the bools keep an
  // unset variable apart from an empty one.
  const std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const bool hadHome = std::getenv("HOME") != nullptr;
  auto put = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  const passwd* me = getpwuid(getuid());
  for (const Env& c : cases) {
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    const auto folder = SettingsStore::DefaultFolder("shapegate");
    if (std::string(c.expected) == "passwd") {
      ASSERT_TRUE(me && me->pw_dir && me->pw_dir[0] == '/');
      EXPECT_EQ(folder, std::filesystem::path(me->pw_dir) / ".local/share/shapegate");
    } else {
      EXPECT_EQ(folder, std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
  }
  // The environment belongs to the whole process, so later tests would otherwise see the last
  // row's values.
  put("XDG_DATA_HOME", hadXdg ? oldXdg.c_str() : nullptr);
  put("HOME", hadHome ? oldHome.c_str() : nullptr);
}

TEST(SettingsStore, ACorruptFileIsMovedAsideNeverDeletedAndTheGameStartsFromDefaults) {
  TempDir dir;
  const auto file = dir.path() / "settings.db";
  {
    // The enclosing braces close the stream, so the bytes are on disk before the store opens the
    // file.
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, just some bytes that a crash or a disk fault left behind";
    for (int i = 0; i < 5000; ++i) out.put(static_cast<char>(i * 37));
  }
  std::string logged;
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) logged += std::string(text) + "\n";
  });
  SettingsStore s(dir.path());
  engine::Log::SetListener(nullptr);
  ASSERT_TRUE(s.movedAside().has_value());
  EXPECT_TRUE(std::filesystem::exists(*s.movedAside())) << "the bad file is kept for a human to look at";
  EXPECT_NE(logged.find("moved it to"), std::string::npos) << logged;
  EXPECT_TRUE(s.values().empty());
  s.SetInt("TotalPlays", 1);
  EXPECT_TRUE(s.SaveNow());
  SettingsStore again(dir.path());
  EXPECT_EQ(again.GetInt("TotalPlays"), 1);
}

TEST(SettingsStore, AFolderThatCannotBeWrittenKeepsSettingsInMemory) {
  TempDir dir;
  const auto blocker = dir.path() / "file-not-folder";
  // A regular file where a parent folder should be makes creation fail even for root, whom
  // permission bits would not stop.
  std::ofstream(blocker) << "x";
  std::string logged;
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) logged += std::string(text) + "\n";
  });
  SettingsStore s(blocker / "shapegate");
  s.SetInt("a", 1);
  EXPECT_FALSE(s.SaveNow());
  engine::Log::SetListener(nullptr);
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_FALSE(s.persistent());
  // The line names what is wrong: the folder, and why it cannot be made.
  EXPECT_NE(logged.find("cannot be made: its folder " + (blocker / "shapegate").string() +
                        " cannot be made (Not a directory)"),
            std::string::npos)
      << logged;
}

// A process killed at any moment of a save leaves either the previous or the new state.
TEST(SettingsStore, SurvivesBeingKilledInTheMiddleOfSaves) {
  TempDir dir;
  // With a fixed seed the sequence of delays repeats from run to run, though where a kill lands
  // still depends on the machine.
  std::mt19937 rng(1234);
  int lastSeen = -1;
  for (int round = 0; round < 25; ++round) {
    int saving[2];
    ASSERT_EQ(pipe(saving), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(saving[0]);
      engine::Log::SetEchoToStderr(false);
      SettingsStore s(dir.path());
      // Goes on from the generation on disk, so the numbers grow across rounds.
      int gen = s.GetInt("k0", 0);
      for (bool first = true;; first = false) {
        ++gen;
        // The 20 keys and the text carry one generation, so a half-written save would show as
        // differing numbers.
        for (int k = 0; k < 20; ++k) s.SetInt("k" + std::to_string(k), gen);
        s.SetString("text", "generation " + std::to_string(gen));
        s.Save();
        // The first round's kill comes after a save is on disk, however slow the machine.
        const char saved = 1;
        // _exit ends the child without running the exit handlers it inherited from the test
        // program.
        if (first && round == 0 && (!s.Flush() || write(saving[1], &saved, 1) != 1)) _exit(3);
        // Later rounds report right after Save without a Flush, so the kill can land inside a
        // write.
        if (first && round != 0 && write(saving[1], &saved, 1) != 1) _exit(3);
      }
    }
    // While the parent held its own write end, a child that died early would not show as end of
    // file. Once it is closed, poll returns, the read gives 0 and the round fails at once.
    close(saving[1]);
    pollfd ready{saving[0], POLLIN, 0};
    char saved = 0;
    ASSERT_EQ(poll(&ready, 1, 60000), 1) << "round " << round << ": the child saves";
    ASSERT_EQ(read(saving[0], &saved, 1), 1) << "round " << round << ": the child saves";
    close(saving[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(rng)));
    // SIGKILL cannot be caught, so no destructor or flush runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, and its file locks with it, before the folder is opened
    // again.
    waitpid(child, &status, 0);
    SettingsStore s(dir.path());
    ASSERT_FALSE(s.movedAside().has_value()) << "a killed save never corrupts the file";
    const int gen = s.GetInt("k0", 0);
    for (int k = 0; k < 20; ++k) ASSERT_EQ(s.GetInt("k" + std::to_string(k), 0), gen) << "round " << round;
    if (gen > 0) {
      ASSERT_EQ(s.GetString("text"), "generation " + std::to_string(gen));
    }
    // Equal is allowed, as the kill may come before the round's first commit.
    ASSERT_GE(gen, lastSeen) << "a committed save is never lost";
    lastSeen = gen;
  }
  EXPECT_GT(lastSeen, 0);
}

}  // namespace
