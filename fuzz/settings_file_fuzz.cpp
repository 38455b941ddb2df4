// The settings file as the store reads it at launch: it is on the player's disk, so anything may
// be in it. The store never crashes on it, reads what SQLite can read, and moves a file aside
// only when SQLite itself calls it damaged or not a database: a healthy file is never moved.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/store/settings_store.hpp"

namespace {

// Whether SQLite reads the file as a healthy database (what the store must keep).
bool Healthy(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
      const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      ok = verdict && std::strcmp(verdict, "ok") == 0;
    }
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("shapegate-fuzz-settings-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  const auto file = folder / "settings.db";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const bool healthy = size > 0 && Healthy(file);
  {
    engine::SettingsStore store(folder);
    if (store.movedAside() && healthy) std::abort();
    for (const auto& [key, value] : store.values()) (void)store.GetString(key, "");
    store.SetInt("TotalPlays", 1);
    store.SaveNow();
  }
  return 0;
}
