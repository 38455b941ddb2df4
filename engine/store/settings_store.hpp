#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

// The persistent key-value store: integer, float and text values under text keys. Values
// live in memory; Save() writes them all to disk in one transaction, so a process killed at
// any moment leaves either the previous or the new saved state.
//
// Only a file SQLite itself calls corrupt or not a database is moved aside. Any other trouble
// (disk full, locked by another program, read-only, an I/O error, something else in its place)
// leaves the file exactly as it is: the session plays on from memory and every later save
// tries the file again, so nothing already on disk is lost.
class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  // How long a save or the launch's read waits for another program's lock to go.
  static constexpr int kBusyTimeoutMs = 2000;

  // In memory only (nothing reaches a disk).
  SettingsStore();
  // Backed by `folder`/settings.db.
  explicit SettingsStore(const std::filesystem::path& folder);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The player's data folder of an application: $XDG_DATA_HOME/<application>, or
  // ~/.local/share/<application> when that is empty or unset.
  static std::filesystem::path DefaultFolder(std::string_view application);

  // A value stored under another type reads as the default.
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes everything to disk; false (with one log line per new kind of trouble) when the file
  // could not be written. The values stay in memory either way.
  bool Save();
  // For an orderly quit: saves what was put since the last successful save, if anything was.
  bool SavePending();

  const std::map<std::string, Value>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  bool persistent() const { return db_ != nullptr; }
  bool hasUnsaved() const { return unsaved_; }
  // Where a bad file was moved, when one was.
  const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

 private:
  struct Outcome;
  Outcome OpenAndLoad(std::map<std::string, Value>& into);
  bool LoadReadOnly(std::map<std::string, Value>& into, bool asImmutable);
  bool Reopen();
  bool Write();
  void Report(const Outcome& failure);
  void MoveAside(const std::string& why);
  void Close();
  void Changed(const std::string& key, const std::optional<Value>& value);
  void TraceSet(const std::string& key, const Value& value) const;

  std::map<std::string, Value> values_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::optional<std::filesystem::path> movedAside_;
  bool unsaved_ = false;
  // False while the file's values have never been read this session: what the session puts is
  // then kept apart, to go over the file's values once it can be read.
  bool diskValuesKnown_ = true;
  std::map<std::string, std::optional<Value>> sessionChanges_;
  bool sessionCleared_ = false;
  std::string lastTrouble_;  // the last trouble logged, so that retries do not repeat it
};

}  // namespace engine
