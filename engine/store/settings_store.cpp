#include "engine/store/settings_store.hpp"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/platform/storage_sync.hpp"

namespace engine {
namespace {
constexpr const char* kFileName = "settings.db";
constexpr int kKindInt = 0, kKindFloat = 1, kKindText = 2;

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

// All rows of the table into `into`; SQLITE_OK when every row was read.
int ReadRows(sqlite3* db, std::map<std::string, SettingsStore::Value>& into) {
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings;", -1, &q, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    if (!k) continue;
    switch (sqlite3_column_int(q, 1)) {
      case kKindInt: into[k] = static_cast<int>(sqlite3_column_int64(q, 2)); break;
      case kKindFloat: into[k] = static_cast<float>(sqlite3_column_double(q, 2)); break;
      default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
        into[k] = std::string(t ? t : "");
      }
    }
  }
  sqlite3_finalize(q);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

// What became of an attempt to use the file: the first failing step's result code, and
// whether the file's values were read all the same.
struct SettingsStore::Outcome {
  int code = SQLITE_OK;  // primary result code
  int systemErrno = 0;
  bool failedCheck = false;  // PRAGMA quick_check found damage
  bool readOnlyFolder = false;
  bool loaded = false;
  bool ok() const { return code == SQLITE_OK && !failedCheck; }
  bool corrupt() const { return failedCheck || code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }
  std::string Describe() const {
    if (failedCheck) return "failed its integrity check";
    if (code == SQLITE_CORRUPT) return "is corrupt";
    if (code == SQLITE_NOTADB) return "is not a database";
    // The system's word is the plainer one: SQLite reports a full disk as an I/O error too.
    if (systemErrno == ENOSPC || systemErrno == EDQUOT) return "cannot be written: disk full";
    if (readOnlyFolder || systemErrno == EROFS) return "cannot be written: read-only";
    const std::string os = systemErrno ? std::string(" (") + std::strerror(systemErrno) + ")" : "";
    switch (code) {
      case SQLITE_FULL: return "cannot be written: disk full";
      case SQLITE_BUSY:
      case SQLITE_LOCKED: return "cannot be written: locked by another program";
      case SQLITE_READONLY: return "cannot be written: read-only";
      case SQLITE_PERM:
      case SQLITE_AUTH: return "cannot be written: permission denied";
      case SQLITE_IOERR: return "cannot be written: I/O error" + os;
      case SQLITE_CANTOPEN: return "cannot be opened" + os;
      default: return std::string("cannot be used: ") + sqlite3_errstr(code) + os;
    }
  }
};

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::filesystem::path& folder) : file_(folder / kFileName) {
  Outcome o = OpenAndLoad(values_);
  if (o.corrupt()) {
    // SQLite says the file is damaged: keep it for a human to look at, start from defaults.
    MoveAside(o.Describe());
    o = OpenAndLoad(values_);
  }
  if (o.ok()) return;
  if (!o.loaded) {
    std::error_code ec;
    // Nothing there means nothing to lose; otherwise the file's values are read if they can be.
    // Another program's lock is respected; a full or read-only disk has no writer to fear.
    const bool locked = o.code == SQLITE_BUSY || o.code == SQLITE_LOCKED;
    diskValuesKnown_ = !std::filesystem::exists(file_, ec) || LoadReadOnly(values_, !locked);
  }
  Report(o);
}

SettingsStore::~SettingsStore() { Close(); }

std::filesystem::path SettingsStore::DefaultFolder(std::string_view application) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / application;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / application;
}

void SettingsStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

SettingsStore::Outcome SettingsStore::OpenAndLoad(std::map<std::string, Value>& into) {
  Close();
  into.clear();
  Outcome out;
  auto fail = [&](int rc) {
    out.code = rc & 0xff;
    out.systemErrno = db_ ? sqlite3_system_errno(db_) : 0;
    out.readOnlyFolder = access(file_.parent_path().c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
    Close();
    return out;
  };
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;"})
    if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
  sqlite3_stmt* check = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr)) != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  const auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
  const bool healthy = verdict && std::strcmp(verdict, "ok") == 0;
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(rc);
  if (!healthy) {
    out.failedCheck = true;
    Close();
    return out;
  }
  rc = sqlite3_exec(db_,
                    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if ((rc = ReadRows(db_, into)) != SQLITE_OK) return fail(rc);
  out.loaded = true;
  // SQLite falls back to reading when it may not write; a save would fail, so say so now.
  if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY);
  return out;
}

bool SettingsStore::LoadReadOnly(std::map<std::string, Value>& into, bool asImmutable) {
  sqlite3* db = nullptr;
  bool read = false;
  // Immutable: no lock and no shared-memory file to create, which a full or read-only disk refuses.
  const std::string uri = FileUri(file_.string()) + (asImmutable ? "?immutable=1" : "");
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const int rc = ReadRows(db, into);
    // An empty file has no table yet: nothing to lose.
    read = rc == SQLITE_OK || (rc == SQLITE_ERROR && into.empty());
  }
  sqlite3_close(db);
  if (!read) into.clear();
  return read;
}

void SettingsStore::Report(const Outcome& failure) {
  const std::string trouble = failure.Describe();
  if (trouble == lastTrouble_) return;
  lastTrouble_ = trouble;
  Log::Error("Settings store: " + file_.string() + " " + trouble + "; your saved data is untouched, " +
             (diskValuesKnown_ ? "this session's changes are kept in memory"
                               : "this session starts from defaults kept in memory") +
             " and saved when the file can be written");
}

void SettingsStore::MoveAside(const std::string& why) {
  Close();
  std::filesystem::path aside = file_;
  aside += ".corrupt-" + Stamp();
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    if (!std::filesystem::exists(side)) continue;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    std::error_code ec2;
    std::filesystem::rename(side, sideAside, ec2);
  }
  if (ec) {
    Log::Error("Settings store: " + file_.string() + " " + why + " and could not be moved aside (" + ec.message() +
               ")");
    return;
  }
  movedAside_ = aside;
  Log::Error("Settings store: " + file_.string() + " " + why + "; moved it to " + aside.string() +
             " and started from defaults");
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void SettingsStore::TraceSet(const std::string& key, const Value& value) const {
  if (!Trace::Enabled()) return;
  Trace::Fields f;
  f["op"] = "set";
  f["key"] = key;
  std::visit([&](const auto& v) { f["value"] = v; }, value);
  Trace::Emit("store", f);
}

void SettingsStore::Changed(const std::string& key, const std::optional<Value>& value) {
  unsaved_ = true;
  if (!diskValuesKnown_) sessionChanges_[key] = value;
  if (value) TraceSet(key, *value);
}

void SettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Changed(key, values_[key]);
}
void SettingsStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  Changed(key, values_[key]);
}
void SettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  Changed(key, values_[key]);
}
void SettingsStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  Changed(key, std::nullopt);
}
void SettingsStore::DeleteAll() {
  values_.clear();
  unsaved_ = true;
  sessionChanges_.clear();
  sessionCleared_ = true;
}

bool SettingsStore::Save() {
  if (Trace::Enabled()) {
    Trace::Fields f;
    f["op"] = "save";
    f["key"] = "";
    f["value"] = static_cast<int>(values_.size());
    Trace::Emit("store", f);
  }
  if (file_.empty()) {
    unsaved_ = false;
    return true;
  }
  if (!db_ && !Reopen()) return false;
  if (!Write()) return false;
  SyncSavedFiles();
  if (!lastTrouble_.empty()) Log::Info("Settings store: " + file_.string() + " written again; nothing was lost");
  lastTrouble_.clear();
  unsaved_ = false;
  return true;
}

bool SettingsStore::SavePending() { return !unsaved_ || Save(); }

bool SettingsStore::Reopen() {
  std::map<std::string, Value> disk;
  Outcome o = OpenAndLoad(disk);
  if (o.corrupt()) {
    MoveAside(o.Describe());
    o = OpenAndLoad(disk);
  }
  if (!o.ok()) {
    Close();
    Report(o);
    return false;
  }
  if (!diskValuesKnown_) {
    // The file could not be read at launch: its values stay, under what this session put.
    if (sessionCleared_) disk.clear();
    for (auto& [key, value] : sessionChanges_) {
      if (value)
        disk[key] = *value;
      else
        disk.erase(key);
    }
    values_ = std::move(disk);
    sessionChanges_.clear();
    diskValuesKnown_ = true;
  }
  return true;
}

bool SettingsStore::Write() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "DELETE FROM settings;", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db_, "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3);", -1, &ins, nullptr);
  for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
    sqlite3_reset(ins);
    sqlite3_bind_text(ins, 1, it->first.c_str(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&it->second)) {
      sqlite3_bind_int(ins, 2, kKindInt);
      sqlite3_bind_int64(ins, 3, *i);
    } else if (auto* f = std::get_if<float>(&it->second)) {
      sqlite3_bind_int(ins, 2, kKindFloat);
      sqlite3_bind_double(ins, 3, *f);
    } else {
      const auto& s = std::get<std::string>(it->second);
      sqlite3_bind_int(ins, 2, kKindText);
      sqlite3_bind_text(ins, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(ins);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(ins);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  Outcome failure;
  failure.code = rc & 0xff;
  failure.systemErrno = sqlite3_system_errno(db_);
  sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
  // The next save opens the file afresh (and checks it again).
  Close();
  Report(failure);
  return false;
}

}  // namespace engine
