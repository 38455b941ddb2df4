// What a player keeps when the settings file meets trouble: real files in temporary folders,
// each row a kind of trouble, what the launch reads, the one log line, and what is on disk
// once the trouble has gone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::SettingsStore;
namespace fs = std::filesystem;

// A folder for the settings file; on request a small tmpfs of its own (root only), so that a
// test can fill it up or make it read-only.
class DataFolder {
 public:
  // URI syntax in the name, as a player's folder may have it: the file is still the one read.
  DataFolder() : folder_(dir_.path() / "shape#gate %41?") { fs::create_directories(folder_); }
  ~DataFolder() {
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  const fs::path& path() const { return folder_; }
  fs::path file() const { return folder_ / "settings.db"; }

  // False (with the reason) where this machine cannot mount one.
  bool MountSmallDisk(std::string& why) {
    if (geteuid() != 0) {
      why = "needs root to mount a small tmpfs";
      return false;
    }
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=512k") != 0) {
      why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return false;
    }
    mounted_ = true;
    return true;
  }
  void FillDisk() {
    std::ofstream out(folder_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
  }
  void FreeDisk() { fs::remove(folder_ / "filler"); }
  bool SetReadOnly(bool readOnly) {
    if (mounted_)
      return mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=512k") == 0;
    fs::permissions(folder_, readOnly ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
    fs::permissions(file(), readOnly ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
    return true;
  }

 private:
  testing_support::TempDir dir_;
  fs::path folder_;
  bool mounted_ = false;
};

// The error lines a piece of code logs.
class ErrorLines {
 public:
  ErrorLines() {
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) lines.emplace_back(text);
    });
  }
  ~ErrorLines() { engine::Log::SetListener(nullptr); }
  std::vector<std::string> lines;
};

// What a player has saved: an id and a best score.
void SaveHealthy(const fs::path& folder) {
  SettingsStore s(folder);
  s.SetString("UserGUID", "player-1");
  s.SetString("NormalScores", "{\"NormalScores\":[{\"id\":\"0\",\"score\":\"42\"}]}");
  ASSERT_TRUE(s.SaveNow());
}

// Another program holding the file locked (an exclusive write lock, not released).
class Locker {
 public:
  explicit Locker(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM settings WHERE 0;", nullptr, nullptr,
                 nullptr);
  }
  ~Locker() { Release(); }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

void Scribble(const fs::path& file, std::streamoff at, std::size_t n) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  for (std::size_t i = 0; i < n; ++i) f.put(static_cast<char>(0xA5 ^ (i * 31)));
}

struct World {
  DataFolder folder;
  std::unique_ptr<Locker> locker;
};

struct SafetyRow {
  const char* name;
  bool smallDisk;                                   // on a tmpfs of its own (root only)
  std::function<bool(World&, std::string&)> spoil;  // brings the trouble; false: skipped, with why
  std::function<void(World&)> mend;                 // takes it away again
  bool movedAside;                                  // only what SQLite calls corrupt
  bool keepsValuesThisSession;                      // the launch reads the player's id and best
  const char* logSays;                              // the one error line says this
  bool fileHadTheValues;                            // the trouble left the player's file in place
};

void PrintTo(const SafetyRow& row, std::ostream* os) { *os << row.name; }

const SafetyRow kRows[] = {
    {"DiskFull", true,
     [](World& w, std::string&) {
       w.folder.FillDisk();
       return true;
     },
     [](World& w) { w.folder.FreeDisk(); }, false, true, "disk full", true},
    {"LockedByAnotherProgram", false,
     [](World& w, std::string&) {
       w.locker = std::make_unique<Locker>(w.folder.file());
       return true;
     },
     [](World& w) { w.locker.reset(); }, false, false, "locked by another program", true},
    {"ReadOnlyFolder", true,
     [](World& w, std::string& why) {
       why = "cannot remount read-only";
       return w.folder.SetReadOnly(true);
     },
     [](World& w) { w.folder.SetReadOnly(false); }, false, true, "read-only", true},
    {"CorruptFile", false,
     [](World& w, std::string&) {
       Scribble(w.folder.file(), 4096 + 8, 600);  // the first table page, past its header
       return true;
     },
     [](World&) {}, true, false, "moved it to", false},
    {"NotADatabase", false,
     [](World& w, std::string&) {
       std::ofstream(w.folder.file(), std::ios::binary | std::ios::trunc) << "player-1 42, written by hand";
       return true;
     },
     [](World&) {}, true, false, "is not a database", false},
    {"FolderInItsPlace", false,
     [](World& w, std::string&) {
       fs::remove(w.folder.file());
       fs::create_directories(w.folder.file() / "inside");
       return true;
     },
     [](World& w) { fs::remove_all(w.folder.file()); }, false, false, "cannot be opened", false},
    {"DanglingSymlink", false,
     [](World& w, std::string&) {
       fs::remove(w.folder.file());
       fs::create_symlink(w.folder.path() / "gone" / "settings.db", w.folder.file());
       return true;
     },
     [](World& w) { fs::remove(w.folder.file()); }, false, false, "cannot be opened", false},
};

class SettingsSafety : public ::testing::TestWithParam<SafetyRow> {};

TEST_P(SettingsSafety, KeepsWhatIsOnDiskAndSaysSoInOneLine) {
  const SafetyRow& row = GetParam();
  World w;
  std::string why;
  if (row.smallDisk && !w.folder.MountSmallDisk(why)) GTEST_SKIP() << row.name << ": " << why;
  SaveHealthy(w.folder.path());
  if (!row.spoil(w, why)) GTEST_SKIP() << row.name << ": " << why;

  ErrorLines errors;
  SettingsStore s(w.folder.path());
  EXPECT_EQ(s.movedAside().has_value(), row.movedAside);
  if (!row.movedAside) {
    EXPECT_FALSE(fs::exists(w.folder.file().string() + ".corrupt-")) << "nothing is renamed";
    EXPECT_TRUE(fs::is_symlink(w.folder.file()) || fs::exists(w.folder.file())) << "the file stays where it was";
  }
  EXPECT_EQ(s.GetString("UserGUID") == "player-1", row.keepsValuesThisSession);
  ASSERT_EQ(errors.lines.size(), 1u) << "one line, and only one";
  EXPECT_NE(errors.lines[0].find(row.logSays), std::string::npos) << errors.lines[0];
  if (!row.movedAside) {
    EXPECT_NE(errors.lines[0].find("your saved data is untouched"), std::string::npos) << errors.lines[0];
  }

  // The session goes on; a save while the trouble lasts fails without a second line.
  s.SetInt("TotalPlays", 5);
  if (!row.movedAside) {
    EXPECT_FALSE(s.SaveNow());
    EXPECT_EQ(errors.lines.size(), 1u);
  }
  row.mend(w);
  EXPECT_TRUE(s.SaveNow()) << "the next save after the trouble goes writes the file";

  SettingsStore next(w.folder.path());
  EXPECT_EQ(next.GetInt("TotalPlays"), 5) << "what the session put";
  if (row.fileHadTheValues) {
    EXPECT_EQ(next.GetString("UserGUID"), "player-1") << "the player's id and best are still there";
    EXPECT_NE(next.GetString("NormalScores").find("42"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Trouble, SettingsSafety, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<SafetyRow>& row) { return std::string(row.param.name); });

TEST(SettingsSafety, ASaveOnAFullDiskKeepsTheValuesAndTheNextSaveWritesThem) {
  DataFolder folder;
  std::string why;
  if (!folder.MountSmallDisk(why)) GTEST_SKIP() << why;
  SaveHealthy(folder.path());
  SettingsStore s(folder.path());
  ASSERT_TRUE(s.persistent());
  folder.FillDisk();
  ErrorLines errors;
  s.SetString("Big", std::string(64 * 1024, 'b'));  // more than the disk has left
  EXPECT_FALSE(s.SaveNow());
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("your saved data is untouched"), std::string::npos) << errors.lines[0];
  EXPECT_EQ(s.GetString("Big").size(), 64u * 1024u) << "kept in memory";
  {
    SettingsStore meanwhile(folder.path());
    EXPECT_EQ(meanwhile.GetString("UserGUID"), "player-1") << "the failed save lost nothing on disk";
  }
  folder.FreeDisk();
  EXPECT_TRUE(s.SaveNow());
  SettingsStore next(folder.path());
  EXPECT_EQ(next.GetString("UserGUID"), "player-1");
  EXPECT_EQ(next.GetString("Big").size(), 64u * 1024u);
}

TEST(SettingsSafety, AShortLockIsWaitedFor) {
  DataFolder folder;
  SaveHealthy(folder.path());
  auto locker = std::make_unique<Locker>(folder.file());
  // The other program lets go as the store opens: the open meets the lock and waits it out.
  std::atomic<bool> opening{false};
  std::thread release([&] {
    opening.wait(false);
    locker->Release();
  });
  ErrorLines errors;
  opening = true;
  opening.notify_one();
  SettingsStore s(folder.path());
  release.join();
  EXPECT_TRUE(s.persistent());
  EXPECT_EQ(s.GetString("UserGUID"), "player-1");
  EXPECT_TRUE(errors.lines.empty());
}

}  // namespace
