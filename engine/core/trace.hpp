#pragma once
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// The black-box record of a run: one JSON object a line, each with frame, t and kind.
// Off unless a sink is open; emitting is then a single branch.
class Trace {
 public:
  using Fields = nlohmann::ordered_json;

  static bool Enabled() {
    return file_.load(std::memory_order_relaxed) != nullptr || listening_.load(std::memory_order_relaxed);
  }
  // In-process observers (the runner's report, tests) see every line as an object.
  using Listener = std::function<void(const Fields& line)>;
  static void SetListener(Listener listener);
  // Takes ownership of `file` unless it is stdout.
  static void Open(std::FILE* file);
  static void Close();
  static void SetClock(int frame, double t) {
    frame_.store(frame, std::memory_order_relaxed);
    t_.store(t, std::memory_order_relaxed);
  }
  static void Emit(std::string_view kind, const Fields& fields);

 private:
  static inline std::atomic<std::FILE*> file_{nullptr};
  static inline std::atomic<bool> listening_{false};
  static Listener& CurrentListener();
  static inline std::atomic<int> frame_{0};
  static inline std::atomic<double> t_{0.0};
  static std::mutex& Mutex();
};

}  // namespace engine
