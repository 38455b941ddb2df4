/*
 * Keeps typed key/value settings in one SQLite table, with each row holding a key, a kind number
 * and a value. Open goes through OpenOnce, which connects, checks the database, makes the table
 * and reads the rows; a corrupt result sends the file through MoveAside and gets one more try.
 * Write reopens a closed file, then settles each change against the stored value inside one
 * transaction. A failed open or transaction closes db_, so a null db_ is what makes the next Write
 * start over with a new check. Results travel as an Outcome, which Describe turns into words and
 * Report logs.
 */
#include "engine/store/settings_file.hpp"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

namespace engine {
namespace {
// These numbers are stored in the file's kind column: renumbering them would make existing rows
// read back as the wrong type.
constexpr int kKindInt = 0, kKindFloat = 1, kKindText = 2;
// How long one attempt waits for another program's lock to go.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kBusyStepMs = 5;

// UTC, with digits running from year down to second, so moved-aside names sort by time.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A path as a file: URI; '%', '?' and '#' would otherwise be read as URI syntax.
std::string FileUri(const std::string& path) {
  // Example: "/a?b" becomes "file:/a%3Fb", so the only bare '?' in the finished URI is the one
  // ReadOnly appends for its option.
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

// The value must sit in the column right after its kind: ReadRows passes 1 because the key comes
// first, Write passes 0. The result is never empty, which is why ReadRows can dereference it
// unchecked.
std::optional<StoreValue> Column(sqlite3_stmt* q, int kindColumn) {
  switch (sqlite3_column_int(q, kindColumn)) {
    case kKindInt: {
      // Written by something else, a number past an int is held at the int's end, not wrapped.
      const sqlite3_int64 v = sqlite3_column_int64(q, kindColumn + 1);
      // Example: a stored 3000000000 reads as 2147483647.
      return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    }
    case kKindFloat: return static_cast<float>(sqlite3_column_double(q, kindColumn + 1));
    default: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, kindColumn + 1));
      // The byte count keeps text with a NUL inside whole, and a NULL value becomes an empty
      // string. An unknown kind number ends up here too and is read as text.
      return std::string(t ? t : "", t ? static_cast<std::size_t>(sqlite3_column_bytes(q, kindColumn + 1)) : 0);
    }
  }
}

// All rows of the table into `into`; SQLITE_OK when every row was read.
int ReadRows(sqlite3* db, StoreValues& into) {
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings;", -1, &q, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    if (!k) continue;
    into[k] = *Column(q, 1);
  }
  sqlite3_finalize(q);
  // The loop also ends on errors, so only SQLITE_DONE means the table was read to its end. After
  // another code the map may hold just part of the rows, and callers clear it.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Fills two neighbouring parameters, the kind at `at` and the value after it; Write passes 2 to
// match ?2 and ?3.
void Bind(sqlite3_stmt* q, int at, const StoreValue& value) {
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(q, at, kKindInt);
    sqlite3_bind_int64(q, at + 1, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(q, at, kKindFloat);
    sqlite3_bind_double(q, at + 1, *f);
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_int(q, at, kKindText);
    sqlite3_bind_text(q, at + 1, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
}

// Finalizes on every way out of a scope; finalizing a null statement does nothing, so one that was
// never prepared is fine.
struct Statement {
  sqlite3_stmt* q = nullptr;
  ~Statement() { sqlite3_finalize(q); }
};

}  // namespace

// All three are tested because a failed check and a folder that cannot be made both leave code at
// 0.
bool SettingsFile::Outcome::ok() const { return code == SQLITE_OK && !failedCheck && folderTrouble.empty(); }
bool SettingsFile::Outcome::corrupt() const { return failedCheck || code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }
bool SettingsFile::Outcome::locked() const { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

std::string SettingsFile::Outcome::Describe() const {
  if (!folderTrouble.empty()) return folderTrouble;
  if (failedCheck) return "failed its integrity check";
  if (code == SQLITE_CORRUPT) return "is corrupt";
  if (code == SQLITE_NOTADB) return "is not a database";
  // The system's word is the plainer one: SQLite reports a full disk as an I/O error too.
  if (systemErrno == ENOSPC || systemErrno == EDQUOT) return "cannot be written: disk full";
  // Asked before the code is looked at, since SQLite may report a read-only place merely as a file
  // it cannot open.
  if (readOnlyFolder || systemErrno == EROFS) return "cannot be written: read-only";
  const std::string os = systemErrno ? std::string(" (") + std::strerror(systemErrno) + ")" : "";
  switch (code) {
    case SQLITE_FULL: return "cannot be written: disk full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return loaded ? "cannot be written: locked by another program" : "cannot be read: locked by another program";
    case SQLITE_READONLY: return "cannot be written: read-only";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "cannot be written: permission denied";
    case SQLITE_IOERR: return "cannot be written: I/O error" + os;
    case SQLITE_CANTOPEN: return "cannot be opened" + os;
    case SQLITE_INTERRUPT: return "was not written: the game was quitting";
    default: return std::string("cannot be used: ") + sqlite3_errstr(code) + os;
  }
}

SettingsFile::SettingsFile(std::filesystem::path file) : file_(std::move(file)) {
  // The default sink writes straight to the log; SettingsStore::StartWriter swaps in one that
  // queues lines before its thread starts.
  log = [](LogLevel level, const std::string& text) { Log::Write(level, text); };
}

SettingsFile::~SettingsFile() { Close(); }

void SettingsFile::Close() {
  // _v2: a statement still open (finalized as its scope ends) does not keep the connection alive.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int SettingsFile::Busy(void* self, int count) {
  const auto* file = static_cast<SettingsFile*>(self);
  // The count starts at 0, so there are up to 400 sleeps of 5 ms before returning 0, which makes
  // SQLite give up with SQLITE_BUSY. The abandon flag is read before each sleep, so a quit waits
  // one step at most.
  if (file->abandon.load() || count * kBusyStepMs >= kBusyTimeoutMs) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(kBusyStepMs));
  return 1;
}

SettingsFile::Outcome SettingsFile::Open(StoreValues& into) {
  Outcome o = OpenOnce(into);
  // Only corruption leads to a move; a locked or unwritable file stays where it is. There is a
  // single second try, so damage that persists is returned to the caller instead of looping.
  if (o.corrupt()) {
    // SQLite says the file is damaged: keep it for a human to look at, start from defaults.
    MoveAside(o.Describe());
    o = OpenOnce(into);
  }
  return o;
}

SettingsFile::Outcome SettingsFile::OpenOnce(StoreValues& into) {
  Close();
  into.clear();
  Outcome out;
  auto fail = [&](int rc) {
    // Keeps the primary code from an extended one: 778 (a write I/O error) & 0xff is 10,
    // SQLITE_IOERR. The system errno must be fetched before Close, as it belongs to the
    // connection.
    out.code = rc & 0xff;
    out.systemErrno = db_ ? sqlite3_system_errno(db_) : 0;
    out.readOnlyFolder = access(file_.parent_path().c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
    Close();
    into.clear();
    return out;
  };
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // An error alone is not enough to give up: if the folder is there anyway, opening goes on.
  if (ec && !std::filesystem::is_directory(file_.parent_path())) {
    // Say what is really wrong: the folder, not the file in it.
    out.folderTrouble =
        "cannot be made: its folder " + file_.parent_path().string() + " cannot be made (" + ec.message() + ")";
    return out;
  }
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_handler(db_, &SettingsFile::Busy, this);
  for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;"})
    if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  {
    Statement check;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check.q, nullptr)) != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check.q);
    const auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check.q, 0)) : nullptr;
    const bool healthy = verdict && std::strcmp(verdict, "ok") == 0;
    // A step that failed is no verdict on the data. Passing on its own code keeps a locked file
    // from being taken for a damaged one and moved aside.
    if (rc != SQLITE_ROW) return fail(rc);
    if (!healthy) {
      out.failedCheck = true;
      Close();
      return out;
    }
  }
  rc = sqlite3_exec(db_,
                    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if ((rc = ReadRows(db_, into)) != SQLITE_OK) return fail(rc);
  out.loaded = true;
  // SQLite falls back to reading when it may not write; a save would fail, so say so now.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    // fail() empties the map, but these rows were read properly, so they are held aside and put
    // back. The caller gets both the values and a failure with loaded set.
    StoreValues kept = std::move(into);
    fail(SQLITE_READONLY);
    into = std::move(kept);
  }
  return out;
}

// Uses a connection of its own and leaves db_ alone. ReadRows only adds to the map, so it should
// come in empty.
bool SettingsFile::ReadOnly(StoreValues& into, bool immutable) {
  sqlite3* db = nullptr;
  bool read = false;
  // Immutable: no lock and no shared-memory file to create, which a full or read-only disk refuses.
  const std::string uri = FileUri(file_.string()) + (immutable ? "?immutable=1" : "");
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_busy_handler(db, &SettingsFile::Busy, this);
    const int rc = ReadRows(db, into);
    // An empty file has no table yet: nothing to lose.
    read = rc == SQLITE_OK || (rc == SQLITE_ERROR && into.empty());
  }
  // Closed even when opening failed, since SQLite normally hands out a handle then too.
  sqlite3_close(db);
  if (!read) into.clear();
  return read;
}

SettingsFile::Outcome SettingsFile::Write(const StoreChanges& changes, bool clearAll, const Decide& decide,
                                          StoreValues& differs) {
  Outcome failure;
  if (!db_) {
    StoreValues ignored;
    // The rows read here are dropped: each changed key is looked up again inside the transaction,
    // where its value can no longer shift.
    failure = Open(ignored);
    if (!failure.ok()) return failure;
  }
  Statement read, put, drop;
  // Takes the write lock at the start, so no other program can change a key between reading it and
  // replacing it. Waiting for that lock goes through Busy.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  // Runs before the lookups, so after a clear every key counts as missing when decide is called.
  if (rc == SQLITE_OK && clearAll) rc = sqlite3_exec(db_, "DELETE FROM settings;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db_, "SELECT kind, value FROM settings WHERE key = ?1;", -1, &read.q, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3);", -1, &put.q,
                            nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1;", -1, &drop.q, nullptr);
  for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) {
    const std::string& key = it->first;
    const StoreChange& change = it->second;
    if (!change.value) {
      // A statement that has been stepped must be reset before it takes new bindings; on the first
      // round this does nothing.
      sqlite3_reset(drop.q);
      sqlite3_bind_text(drop.q, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(drop.q) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
      continue;
    }
    std::optional<StoreValue> stored;
    sqlite3_reset(read.q);
    sqlite3_bind_text(read.q, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(read.q);
    if (rc == SQLITE_ROW) {
      stored = Column(read.q, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    } else {
      break;
    }
    const StoreValue value = decide(key, stored, change);
    // Example: the session has 5, the file 7 and the rule keeps the larger: 7 is written and
    // reported in differs, so the session can take it over.
    if (value != *change.value) differs[key] = value;
    sqlite3_reset(put.q);
    sqlite3_bind_text(put.q, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Bind(put.q, 2, value);
    rc = sqlite3_step(put.q) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return failure;
  failure.loaded = true;  // it was read: this is a write's trouble
  failure.code = rc & 0xff;
  // Read before ROLLBACK, which could replace it with an error of its own.
  failure.systemErrno = sqlite3_system_errno(db_);
  // Nothing was committed, so the merged values must not reach the session as if they were in the
  // file.
  differs.clear();
  sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
  // The next attempt opens the file afresh (and checks it again).
  Close();
  return failure;
}

bool SettingsFile::Report(const Outcome& failure, const std::string& consequence) {
  const std::string trouble = failure.Describe();
  // Compares the description only, so repeated retries against one full disk log a single line.
  // After ClearTrouble the same trouble is logged again.
  if (trouble == lastTrouble_) return false;
  lastTrouble_ = trouble;
  log(LogLevel::Error,
      "Settings store: " + file_.string() + " " + trouble + "; your saved data is untouched, " + consequence);
  return true;
}

void SettingsFile::MoveAside(const std::string& why) {
  Close();
  std::filesystem::path aside = file_;
  aside += ".corrupt-" + Stamp();
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  // The side files keep their suffix after the new name, where SQLite looks for them, so the moved
  // database stays with its log and the fresh one does not meet the old log.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::error_code ec2;
    if (!std::filesystem::exists(side, ec2)) continue;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    std::filesystem::rename(side, sideAside, ec2);
  }
  if (ec) {
    log(LogLevel::Error,
        "Settings store: " + file_.string() + " " + why + " and could not be moved aside (" + ec.message() + ")");
    return;
  }
  // Set only when the database itself was moved, so movedAside() never names a copy that was not
  // made.
  movedAside_ = aside;
  log(LogLevel::Error, "Settings store: " + file_.string() + " " + why + "; moved it to " + aside.string() +
                           " and started from defaults");
}

}  // namespace engine
