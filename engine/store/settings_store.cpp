#include "engine/store/settings_store.hpp"

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/platform/storage_sync.hpp"

namespace engine {
namespace {
constexpr const char* kFileName = "settings.db";
// A writer someone waits for (a quit, a tool) tries a troubled file again soon.
constexpr std::chrono::milliseconds kRetryWhileWaited{20};

const char* const kKeptInMemory = "this session's changes are kept in memory and saved when the file can be written";
const char* const kFromDefaults =
    "this session plays from defaults kept in memory, reads the file again when it can and then adds its changes "
    "to what is saved";

using Clock = std::chrono::steady_clock;

// The writer is background work: woken by a save or by its disk finishing an fsync, it must not
// take the processor from the frame thread there and then (the scheduler tends to wake a thread on
// the core of the one that woke it). A batch thread gets its fair share but waits for the next tick
// instead of preempting; a failure to switch changes nothing else.
void BecomeBackgroundThread() {
#if defined(__linux__) && defined(SCHED_BATCH)
  sched_param param{};
  param.sched_priority = 0;
  sched_setscheduler(0, SCHED_BATCH, &param);
#endif
}

// What a changed key becomes, given what the file holds now: this session's value when nobody
// changed the key since the session's value was made from it, the key's rule otherwise. A
// larger-kept counter never goes down, unless reset on purpose.
SettingsStore::Value Decide(const SettingsStore::KeyRule& rule, const std::optional<SettingsStore::Value>& stored,
                            const StoreChange& change) {
  const SettingsStore::Value& session = *change.value;
  if (!stored) return session;
  const int* storedInt = std::get_if<int>(&*stored);
  const int* sessionInt = std::get_if<int>(&session);
  if (rule.merge == SettingsStore::Merge::Larger && storedInt && sessionInt)
    return change.forced ? session : SettingsStore::Value(std::max(*storedInt, *sessionInt));
  if (change.base && *stored == *change.base) return session;
  switch (rule.merge) {
    case SettingsStore::Merge::Session: return session;
    case SettingsStore::Merge::Stored: return *stored;
    case SettingsStore::Merge::Larger: return session;  // not two integers: nothing to compare
    case SettingsStore::Merge::Custom: return rule.function ? rule.function(*stored, session, change.base) : session;
  }
  return session;
}

}  // namespace

// The writer thread and what it shares with the frame thread (under `m`).
struct SettingsStore::Writer {
  explicit Writer(const std::filesystem::path& path) : file(path) {}

  SettingsFile file;  // the writer thread's alone once it runs
  std::mutex m;
  std::condition_variable cv;
  StoreChanges pending;  // handed over, not yet taken
  bool pendingClear = false;
  std::uint64_t handed = 0, attempted = 0, committed = 0;
  std::uint64_t attemptsStarted = 0, attemptsEnded = 0;
  int waiters = 0;
  bool retryNow = false;
  bool stop = false;
  bool read = true;  // the file's values are known
  bool open = false;
  std::string trouble;
  std::optional<std::filesystem::path> movedAside;
  std::map<std::string, KeyRule> rules;
  // For the frame thread: values read or merged, lines to log, whether the file was read anew.
  std::atomic<bool> mail{false};
  StoreValues adopts;
  std::vector<std::pair<LogLevel, std::string>> lines;
  bool readAnew = false;
  std::thread thread;

  void Run();
  KeyRule RuleFor(const std::map<std::string, KeyRule>& from, const std::string& key) const {
    auto it = from.find(key);
    return it == from.end() ? KeyRule{} : it->second;
  }
};

void SettingsStore::Writer::Run() {
  std::unique_lock lk(m);
  Clock::time_point failedAt{};
  bool failing = false;
  for (;;) {
    if (stop) break;
    const bool work = !pending.empty() || pendingClear;
    if (!work && read) {
      cv.wait(lk);
      continue;
    }
    if (failing && !retryNow) {
      const auto next = failedAt + (waiters > 0 ? kRetryWhileWaited : kRetryEvery);
      if (Clock::now() < next) {
        cv.wait_until(lk, next);
        continue;
      }
    }
    retryNow = false;
    StoreChanges batch;
    batch.swap(pending);
    const bool clear = pendingClear;
    pendingClear = false;
    const std::uint64_t seq = handed;
    const bool wasRead = read;
    const auto ruleCopy = rules;
    ++attemptsStarted;
    lk.unlock();

    StoreValues differs;
    bool readNow = false, readFailed = false;
    SettingsFile::Outcome outcome;
    if (!wasRead) {
      StoreValues disk;
      outcome = file.Open(disk);
      if (outcome.ok()) {
        differs = std::move(disk);
        readNow = true;
      } else {
        readFailed = true;
        file.Report(outcome, kFromDefaults);
      }
    }
    bool wrote = false, merged = false;
    if (!readFailed && (work || clear)) {
      StoreValues changed;
      outcome = file.Write(
          batch, clear,
          [&](const std::string& key, const std::optional<Value>& stored, const StoreChange& change) {
            return Decide(RuleFor(ruleCopy, key), stored, change);
          },
          changed);
      if (outcome.ok()) {
        wrote = true;
        SyncSavedFiles();  // in a browser, on to the page's lasting storage
        merged = !changed.empty();
        for (auto& [key, value] : changed) differs[key] = std::move(value);
      } else {
        file.Report(outcome, readNow || wasRead ? kKeptInMemory : kFromDefaults);
      }
    }
    const bool troubleEnded = file.troubled() && (readNow || wrote) && (wrote || !work);
    std::string ended;
    if (troubleEnded) {
      const std::string name = "Settings store: " + file.path().string();
      if (readNow)
        ended = name + " can be read again; what it holds is kept and this session's changes are added to it";
      else if (merged)
        ended = name + " written again; what it holds is kept and this session's changes are added to it";
      else
        ended = name + " written again; nothing was lost";
      file.ClearTrouble();
    }

    lk.lock();
    ++attemptsEnded;
    if (work) attempted = std::max(attempted, seq);
    if (wrote) {
      committed = std::max(committed, seq);
      failing = false;
    } else if (work || readFailed) {
      // Tried again later, under anything handed over meanwhile.
      for (auto& [key, change] : batch) {
        auto [it, fresh] = pending.try_emplace(key, change);
        if (!fresh) {
          it->second.base = change.base;
          it->second.forced = it->second.forced || change.forced;
        }
      }
      pendingClear = pendingClear || clear;
      failing = true;
      failedAt = Clock::now();
    }
    if (readNow) {
      read = true;
      readAnew = true;
    }
    if (!ended.empty()) lines.emplace_back(LogLevel::Info, std::move(ended));
    for (auto& [key, value] : differs) adopts[key] = std::move(value);
    open = file.open();
    trouble = file.lastTrouble();
    movedAside = file.movedAside();
    if (!differs.empty() || readNow || !lines.empty()) mail.store(true, std::memory_order_release);
    cv.notify_all();
  }
}

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::filesystem::path& folder)
    : path_(folder / kFileName), writer_(std::make_unique<Writer>(path_)) {
  SettingsFile& f = writer_->file;
  const SettingsFile::Outcome o = f.Open(values_);
  bool read = true;
  if (!o.ok()) {
    if (!o.loaded) {
      std::error_code ec;
      // Nothing there means nothing to lose; otherwise the file's values are read if they can be.
      // Another program's lock is respected; a full or read-only disk has no writer to fear.
      read = !std::filesystem::exists(path_, ec) || f.ReadOnly(values_, !o.locked());
    }
    f.Report(o, read ? kKeptInMemory : kFromDefaults);
  }
  writer_->read = read;
  writer_->open = f.open();
  writer_->trouble = f.lastTrouble();
  writer_->movedAside = f.movedAside();
  // A file that could not be read is tried again in the background.
  if (!read) StartWriter();
}

SettingsStore::~SettingsStore() {
  if (!writer_ || !writer_->thread.joinable()) return;
  Writer& w = *writer_;
  {
    std::unique_lock lk(w.m);
    w.cv.wait_until(lk, Clock::now() + kQuitWait, [&] { return w.attempted >= w.handed; });
    w.stop = true;
    w.file.abandon = true;
    w.cv.notify_all();
  }
  w.thread.join();
  for (const auto& [level, text] : w.lines) Log::Write(level, text);
}

void SettingsStore::StartWriter() {
  Writer& w = *writer_;
  if (w.thread.joinable()) return;
  w.file.log = [&w](LogLevel level, const std::string& text) {
    std::lock_guard lk(w.m);
    w.lines.emplace_back(level, text);
    w.mail.store(true, std::memory_order_release);
  };
  w.thread = std::thread([&w] {
    BecomeBackgroundThread();
    w.Run();
  });
}

std::optional<std::filesystem::path> SettingsStore::DefaultFolder(std::string_view application) {
  const auto absolute = [](const char* p) { return p && *p == '/'; };
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is to be ignored: it would put the data wherever the game was started.
  if (absolute(xdg)) return std::filesystem::path(xdg) / application;
  std::string home;
  if (const char* h = std::getenv("HOME"); absolute(h)) {
    home = h;
  } else {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && absolute(found->pw_dir))
      home = found->pw_dir;
  }
  if (home.empty()) return std::nullopt;
  return std::filesystem::path(home) / ".local" / "share" / application;
}

void SettingsStore::SetRule(const std::string& key, KeyRule rule) {
  if (writer_) {
    std::lock_guard lk(writer_->m);
    writer_->rules[key] = rule;
  }
  rules_[key] = std::move(rule);
}

SettingsStore::KeyRule SettingsStore::RuleFor(const std::string& key) const {
  auto it = rules_.find(key);
  return it == rules_.end() ? KeyRule{} : it->second;
}

bool SettingsStore::persistent() const {
  if (!writer_) return false;
  std::lock_guard lk(writer_->m);
  return writer_->open;
}

bool SettingsStore::read() const {
  if (!writer_) return true;
  std::lock_guard lk(writer_->m);
  return writer_->read;
}

std::optional<std::filesystem::path> SettingsStore::movedAside() const {
  if (!writer_) return std::nullopt;
  std::lock_guard lk(writer_->m);
  return writer_->movedAside;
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

void SettingsStore::Put(const std::string& key, std::optional<Value> value, bool forced) {
  if (value) TraceSet(key, *value);
  auto current = values_.find(key);
  auto change = changes_.find(key);
  if (change == changes_.end()) {
    // Putting what the game reads already changes nothing, and is not written.
    std::optional<Value> reads = current != values_.end() ? std::optional<Value>(current->second) : std::nullopt;
    if (!reads && value) reads = RuleFor(key).fallback;
    if (reads == value && !forced && !cleared_) {
      // The value the game reads anyway: kept in memory, nothing to write.
      if (value && current == values_.end()) values_.emplace(key, *value);
      return;
    }
    StoreChange c;
    if (current != values_.end()) c.base = current->second;
    change = changes_.emplace(key, std::move(c)).first;
  }
  change->second.value = value;
  change->second.forced = change->second.forced || forced;
  if (value)
    values_[key] = *value;
  else if (current != values_.end())
    values_.erase(current);
}

void SettingsStore::SetInt(const std::string& key, int value) { Put(key, value, false); }
void SettingsStore::ResetInt(const std::string& key, int value) { Put(key, value, true); }
void SettingsStore::SetFloat(const std::string& key, float value) { Put(key, value, false); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Put(key, value, false); }
void SettingsStore::DeleteKey(const std::string& key) { Put(key, std::nullopt, false); }
void SettingsStore::DeleteAll() {
  values_.clear();
  changes_.clear();
  cleared_ = true;
}

void SettingsStore::Save() {
  if (Trace::Enabled()) {
    Trace::Fields f;
    f["op"] = "save";
    f["key"] = "";
    f["value"] = static_cast<int>(values_.size());
    Trace::Emit("store", f);
  }
  if (!writer_) {
    changes_.clear();
    cleared_ = false;
    return;
  }
  Writer& w = *writer_;
  {
    std::lock_guard lk(w.m);
    // Nothing new: what still waits after a failure is tried again now.
    w.retryNow = true;
    if (!hasUnsaved()) {
      w.cv.notify_all();
      return;
    }
    if (cleared_) {
      w.pending.clear();
      w.pendingClear = true;
    }
    for (auto& [key, change] : changes_) {
      auto [it, fresh] = w.pending.try_emplace(key, change);
      if (!fresh) {
        // Still from what the first waiting change was made from.
        it->second.value = std::move(change.value);
        it->second.forced = it->second.forced || change.forced;
      }
    }
    ++w.handed;
  }
  changes_.clear();
  cleared_ = false;
  StartWriter();
  w.cv.notify_all();
}

bool SettingsStore::Flush(std::chrono::milliseconds limit, bool retry) {
  if (!writer_) return true;
  Writer& w = *writer_;
  bool ok;
  {
    std::unique_lock lk(w.m);
    const std::uint64_t target = w.handed;
    // Without retry the wait ends with the first attempt that starts from now on and fails.
    const std::uint64_t startedBefore = w.attemptsStarted;
    const auto deadline = Clock::now() + limit;
    if (retry) ++w.waiters;
    w.cv.notify_all();
    while (w.committed < target) {
      if (!retry && w.attemptsEnded > startedBefore) break;
      if (w.cv.wait_until(lk, deadline) == std::cv_status::timeout) break;
    }
    if (retry) --w.waiters;
    ok = w.committed >= target;
  }
  Poll();
  return ok;
}

bool SettingsStore::SavePending() {
  if (hasUnsaved()) Save();
  if (!writer_ || Flush(kQuitWait, true)) return true;
  std::string trouble;
  {
    std::lock_guard lk(writer_->m);
    trouble = writer_->trouble;
  }
  Log::Error("Settings store: " + path_.string() + (trouble.empty() ? "" : " " + trouble) +
             "; the last save could not be finished within " + std::to_string(kQuitWait.count() / 1000) +
             " s of quitting, so what this session changed since its last save is lost (the file keeps what was "
             "saved before)");
  return false;
}

void SettingsStore::Adopt(const std::string& key, const Value& stored) {
  // A change of this session not yet written is made anew from what the file holds.
  auto remake = [&](StoreChange& change) {
    if (!change.value) return;
    change.value = Decide(RuleFor(key), stored, change);
    change.base = stored;
  };
  std::optional<Value> latest = stored;
  if (auto it = writer_->pending.find(key); it != writer_->pending.end()) {
    remake(it->second);
    latest = it->second.value;
  }
  if (auto it = changes_.find(key); it != changes_.end()) {
    remake(it->second);
    latest = it->second.value;
  }
  if (latest) values_[key] = *latest;
}

void SettingsStore::Poll() {
  if (!writer_ || !writer_->mail.load(std::memory_order_acquire)) return;
  Writer& w = *writer_;
  std::vector<std::pair<LogLevel, std::string>> lines;
  bool changed;
  {
    std::lock_guard lk(w.m);
    w.mail.store(false, std::memory_order_relaxed);
    lines.swap(w.lines);
    changed = w.readAnew || !w.adopts.empty();
    for (const auto& [key, value] : w.adopts) Adopt(key, value);
    w.adopts.clear();
    w.readAnew = false;
  }
  for (const auto& [level, text] : lines) Log::Write(level, text);
  if (changed && merged_) merged_();
}

}  // namespace engine
