#include "engine/store/settings_store.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"

namespace engine {
namespace {
constexpr const char* kFileName = "settings.db";
constexpr int kKindInt = 0, kKindFloat = 1, kKindText = 2;

bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    Log::Error(std::string("Settings store: ") + (err ? err : sqlite3_errstr(rc)));
    sqlite3_free(err);
    return false;
  }
  return true;
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}
}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::filesystem::path& folder) : file_(folder / kFileName) {
  if (OpenAndLoad()) return;
  // The file is unusable: keep it for a human to look at, start from defaults.
  if (std::filesystem::exists(file_)) {
    MoveAside("cannot be read");
    if (OpenAndLoad()) return;
  }
  Log::Error("Settings store: cannot open " + file_.string() + "; settings will not be kept this session");
  Close();
}

SettingsStore::~SettingsStore() { Close(); }

std::filesystem::path SettingsStore::DefaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "shapegate";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "shapegate";
}

void SettingsStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SettingsStore::Open() {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  return Exec(db_, "PRAGMA journal_mode=WAL;") && Exec(db_, "PRAGMA synchronous=FULL;") &&
         Exec(db_, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);");
}

bool SettingsStore::OpenAndLoad() {
  Close();
  values_.clear();
  if (!Open()) {
    Close();
    return false;
  }
  sqlite3_stmt* check = nullptr;
  bool healthy = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  sqlite3_stmt* q = nullptr;
  if (!healthy || sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings;", -1, &q, nullptr) != SQLITE_OK) {
    sqlite3_finalize(q);
    Close();
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    if (!k) continue;
    switch (sqlite3_column_int(q, 1)) {
      case kKindInt: values_[k] = static_cast<int>(sqlite3_column_int64(q, 2)); break;
      case kKindFloat: values_[k] = static_cast<float>(sqlite3_column_double(q, 2)); break;
      default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
        values_[k] = std::string(t ? t : "");
      }
    }
  }
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) {
    Close();
    return false;
  }
  return true;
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
    Log::Error("Settings store: " + file_.string() + " " + why + " and could not be moved aside (" + ec.message() + ")");
    return;
  }
  movedAside_ = aside;
  Log::Error("Settings store: " + file_.string() + " " + why + "; moved it to " + aside.string() + " and started from defaults");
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

void SettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  TraceSet(key, values_[key]);
}
void SettingsStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  TraceSet(key, values_[key]);
}
void SettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  TraceSet(key, values_[key]);
}
void SettingsStore::DeleteKey(const std::string& key) { values_.erase(key); }
void SettingsStore::DeleteAll() { values_.clear(); }

bool SettingsStore::Save() {
  if (Trace::Enabled()) {
    Trace::Fields f;
    f["op"] = "save";
    f["key"] = "";
    f["value"] = static_cast<int>(values_.size());
    Trace::Emit("store", f);
  }
  if (!db_) {
    if (!warnedNoDisk_ && !file_.empty()) Log::Warning("Settings store: no file open, settings stay in memory");
    warnedNoDisk_ = true;
    return file_.empty();
  }
  if (!Exec(db_, "BEGIN IMMEDIATE;")) return false;
  bool ok = Exec(db_, "DELETE FROM settings;");
  sqlite3_stmt* ins = nullptr;
  ok = ok && sqlite3_prepare_v2(db_, "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3);", -1, &ins, nullptr) == SQLITE_OK;
  for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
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
    ok = sqlite3_step(ins) == SQLITE_DONE;
  }
  sqlite3_finalize(ins);
  if (ok && Exec(db_, "COMMIT;")) return true;
  Log::Error(std::string("Settings store: save failed: ") + sqlite3_errmsg(db_));
  Exec(db_, "ROLLBACK;");
  return false;
}

}  // namespace engine
