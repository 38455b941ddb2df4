#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/store/settings_file.hpp"

namespace engine {

// The persistent key-value store: integer, float and text values under text keys. Values live
// in memory and every read sees the last write at once; Save() hands the keys changed since
// the last save to a writer thread, which commits them to disk in order, one transaction each,
// so the frame never waits for a lock, a slow disk or an fsync, and a process killed at any
// moment leaves either the previous or the new saved state.
//
// Only the keys this session changed are written, each against the value the file holds at
// that moment: when someone else changed it meanwhile (or this session could never read the
// file) the key's merge rule decides, so nothing this session did not read is written over.
// A file the launch could not read (locked, unreadable) is read again in the background; its
// values are then merged into this session's and the listener hears of it.
//
// Only a file SQLite itself calls corrupt or not a database is moved aside. Any other trouble
// (disk full, locked by another program, read-only, an I/O error, something else in its place)
// leaves the file exactly as it is: the session plays on from memory and the writer tries the
// file again, so nothing already on disk is lost.
class SettingsStore {
 public:
  using Value = StoreValue;
  // How long an orderly quit waits for the last commit.
  static constexpr std::chrono::milliseconds kQuitWait{3000};
  // How often the writer tries a troubled file again.
  static constexpr std::chrono::milliseconds kRetryEvery{1000};

  // What a key becomes when the file holds a value this session's change was not made from.
  enum class Merge {
    Session,  // this session's value (a setting the player changed)
    Stored,   // the file's value (an identity)
    Larger,   // the larger integer: a counter or a best never goes down, save by ResetInt
    Custom,   // the key's own function
  };
  // stored: the file's value; session: this session's; base: what the session's value was made
  // from (none when the session never had one). Called on the writer thread too: keep it pure.
  using MergeFunction =
      std::function<Value(const Value& stored, const Value& session, const std::optional<Value>& base)>;
  struct KeyRule {
    Merge merge = Merge::Session;
    // What the game reads when the key is missing: putting that value there is no change.
    std::optional<Value> fallback;
    MergeFunction function;
  };

  // In memory only (nothing reaches a disk).
  SettingsStore();
  // Backed by `folder`/settings.db.
  explicit SettingsStore(const std::filesystem::path& folder);
  // Waits (at most kQuitWait) for what was handed to the writer to be tried once.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The player's data folder of an application, as the XDG rules have it: $XDG_DATA_HOME when it
  // is an absolute path, else the home folder's .local/share ($HOME when absolute, else the
  // password database's); none when there is no home at all.
  static std::optional<std::filesystem::path> DefaultFolder(std::string_view application);

  void SetRule(const std::string& key, KeyRule rule);
  // Runs on the frame thread (in Poll) after values from the file were merged into memory.
  void SetMergedListener(std::function<void()> listener) { merged_ = std::move(listener); }

  // A value stored under another type reads as the default.
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void SetInt(const std::string& key, int value);
  // Puts `value` even where the key's rule keeps the larger (a deliberate reset).
  void ResetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Hands what changed since the last save to the writer and returns at once.
  void Save();
  // Waits at most `limit` for everything handed over so far; true when it is all on disk. With
  // `retry`, a failed commit is tried again until the limit (an orderly quit); without, the
  // first failed attempt ends the wait.
  bool Flush(std::chrono::milliseconds limit = kQuitWait, bool retry = false);
  // Save() and Flush(): for tools and tests that need the file written before they go on.
  bool SaveNow() {
    Save();
    return Flush();
  }
  // For an orderly quit: saves what was put since the last save and waits for the writer at
  // most kQuitWait, with a line saying what is lost when it could not finish.
  bool SavePending();
  // Once a frame, on the frame thread: takes in what the writer read or merged, and its lines.
  void Poll();

  const std::map<std::string, Value>& values() const { return values_; }
  const std::filesystem::path& file() const { return path_; }
  bool persistent() const;
  bool hasUnsaved() const { return !changes_.empty() || cleared_; }
  // Whether the file's values are known to this session (read at launch or merged since).
  bool read() const;
  // Where a bad file was moved, when one was.
  std::optional<std::filesystem::path> movedAside() const;

 private:
  struct Writer;
  void Put(const std::string& key, std::optional<Value> value, bool forced);
  void TraceSet(const std::string& key, const Value& value) const;
  KeyRule RuleFor(const std::string& key) const;
  void StartWriter();
  void Adopt(const std::string& key, const Value& stored);

  std::map<std::string, Value> values_;
  std::filesystem::path path_;
  // Changes since the last Save, with what each was made from.
  StoreChanges changes_;
  bool cleared_ = false;
  std::map<std::string, KeyRule> rules_;
  std::function<void()> merged_;
  std::unique_ptr<Writer> writer_;
};

}  // namespace engine
