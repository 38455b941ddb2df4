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
  // `labels`: the listener follows the interface's labels (`text` lines). A listener that only
  // counts runs says no, and while no file is open either, labels are not looked at at all.
  static void SetListener(Listener listener, bool labels = true);
  // Whether anyone records `text` lines now.
  static bool LabelsWanted() {
    return file_.load(std::memory_order_relaxed) != nullptr || listenerWantsLabels_.load(std::memory_order_relaxed);
  }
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
  static inline std::atomic<bool> listenerWantsLabels_{false};
  static Listener& CurrentListener();
  static inline std::atomic<int> frame_{0};
  static inline std::atomic<double> t_{0.0};
  static std::mutex& Mutex();
};

}  // namespace engine
