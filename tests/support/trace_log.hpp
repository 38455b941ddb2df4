#pragma once
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/trace.hpp"

namespace testing_support {

// The trace of the code under test, line by line as the headless runner would write it.
// Records from Start() (or from its making, when asked) until Stop() or its end.
class TraceLog {
 public:
  explicit TraceLog(bool recordNow = false) {
    if (recordNow) Start();
  }
  ~TraceLog() {
    if (recording_) Stop();
  }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  void Start() {
    engine::Trace::SetListener([this](const engine::Trace::Fields& line) {
      std::lock_guard lock(mutex_);
      lines.push_back(line);
    });
    recording_ = true;
  }
  void Stop() {
    engine::Trace::SetListener(nullptr);
    recording_ = false;
  }

  // Read straight only where nothing traces from another thread; Lines() and Of() may be
  // called while other threads trace.
  std::vector<nlohmann::ordered_json> lines;

  std::vector<nlohmann::ordered_json> Lines() const {
    std::lock_guard lock(mutex_);
    return lines;
  }
  std::vector<nlohmann::ordered_json> Of(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::ordered_json> out;
    for (const auto& l : lines)
      if (l["kind"] == kind) out.push_back(l);
    return out;
  }
  // Drops what was traced so far.
  void Clear() {
    std::lock_guard lock(mutex_);
    lines.clear();
  }

 private:
  mutable std::mutex mutex_;
  bool recording_ = false;
};

}  // namespace testing_support
