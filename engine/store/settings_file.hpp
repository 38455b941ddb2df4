#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/log.hpp"

struct sqlite3;

namespace engine {

using StoreValue = std::variant<int, float, std::string>;
using StoreValues = std::map<std::string, StoreValue>;

// One key's change made by this session: the new value (none: the key goes) and the value the
// session's change was made from (none when the session never had one), so that a writer can
// tell whether someone else changed the key meanwhile.
struct StoreChange {
  std::optional<StoreValue> value;
  std::optional<StoreValue> base;
  bool forced = false;  // a deliberate reset: a counter may go down
};
using StoreChanges = std::map<std::string, StoreChange>;

// The settings file itself (SQLite, WAL, synchronous=FULL): opening and checking it, reading it,
// writing changed keys in one transaction, and moving aside only what SQLite calls corrupt.
// Used by one thread at a time.
class SettingsFile {
 public:
  // Where its log lines go (the writer thread hands them to the frame thread).
  using LogSink = std::function<void(LogLevel, const std::string&)>;

  explicit SettingsFile(std::filesystem::path file);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  struct Outcome {
    int code = 0;  // SQLite's primary result code (0: fine)
    int systemErrno = 0;
    bool failedCheck = false;  // PRAGMA quick_check found damage
    bool readOnlyFolder = false;
    std::string folderTrouble;  // the data folder itself could not be made
    bool loaded = false;
    bool ok() const;
    bool corrupt() const;
    bool locked() const;
    std::string Describe() const;
  };

  // Opens the file (made when missing), checks it and reads every row into `into`. A file that
  // SQLite calls corrupt is moved aside (with a line) and a fresh one made.
  Outcome Open(StoreValues& into);
  // Reads the rows without writing anything; `immutable` takes no lock at all (for a full or
  // read-only disk, where no writer is to be feared).
  bool ReadOnly(StoreValues& into, bool immutable);

  // Decides what a changed key gets, given the file's current value (none: missing).
  using Decide = std::function<StoreValue(const std::string& key, const std::optional<StoreValue>& stored,
                                          const StoreChange& change)>;
  // In one transaction: every change, each decided against the file's value; a value that came
  // out other than this session's goes into `differs`. Opens the file first when it is closed.
  Outcome Write(const StoreChanges& changes, bool clearAll, const Decide& decide, StoreValues& differs);

  bool open() const { return db_ != nullptr; }
  void Close();
  // One line per new kind of trouble; false when it is the one said last.
  bool Report(const Outcome& failure, const std::string& consequence);
  bool troubled() const { return !lastTrouble_.empty(); }
  const std::string& lastTrouble() const { return lastTrouble_; }
  void ClearTrouble() { lastTrouble_.clear(); }
  const std::filesystem::path& path() const { return file_; }
  const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

  LogSink log;
  // Checked while waiting for another program's lock: set, the wait ends at once.
  std::atomic<bool> abandon{false};

 private:
  Outcome OpenOnce(StoreValues& into);
  void MoveAside(const std::string& why);
  static int Busy(void* self, int count);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::optional<std::filesystem::path> movedAside_;
  std::string lastTrouble_;
};

}  // namespace engine
