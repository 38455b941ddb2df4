#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

// The persistent key-value store: integer, float and text values under text keys. Values
// live in memory; Save() writes them all to disk in one transaction, so a process killed at
// any moment leaves either the previous or the new saved state.
class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // In memory only (nothing reaches a disk).
  SettingsStore();
  // Backed by `folder`/settings.db. A file that cannot be opened or is corrupt is moved aside
  // and the store starts empty.
  explicit SettingsStore(const std::filesystem::path& folder);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // $XDG_DATA_HOME/shapegate, or ~/.local/share/shapegate when that is empty or unset.
  static std::filesystem::path DefaultFolder();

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
  // Writes everything to disk; false (with a log line) when the disk refused it.
  bool Save();

  const std::map<std::string, Value>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  bool persistent() const { return db_ != nullptr; }
  // Where a bad file was moved, when one was.
  const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

 private:
  bool Open();
  bool OpenAndLoad();
  void MoveAside(const std::string& why);
  void Close();
  void TraceSet(const std::string& key, const Value& value) const;

  std::map<std::string, Value> values_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::optional<std::filesystem::path> movedAside_;
  bool warnedNoDisk_ = false;
};

}  // namespace engine
