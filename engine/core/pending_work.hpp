#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace engine {

// Work from outside the game's clock that frames are waiting on: downloads, picture decodes.
// The headless runner keeps its clock to real time while any is pending, so that a download
// takes the game time it takes a player.
class PendingWork {
 public:
  static int Count() { return count_.load(std::memory_order_acquire); }

  // Waits until a piece of work pending when called ends, or until `deadline`: a frame that
  // waits on a download starts as soon as it is in.
  static void WaitForAnEnd(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = ends_;
    if (Count() == 0) return;
    changed_.wait_until(lock, deadline, [seen] { return ends_ != seen; });
  }

  // One piece of work, pending from construction until End() or destruction.
  class Scope {
   public:
    Scope() : pending_(true) { count_.fetch_add(1, std::memory_order_acq_rel); }
    ~Scope() { End(); }
    Scope(Scope&& other) noexcept : pending_(other.pending_) { other.pending_ = false; }
    Scope& operator=(Scope&&) = delete;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    void End() {
      if (!pending_) return;
      pending_ = false;
      {
        std::lock_guard lock(mutex_);
        count_.fetch_sub(1, std::memory_order_acq_rel);
        ++ends_;
      }
      changed_.notify_all();
    }

   private:
    bool pending_;
  };

 private:
  static inline std::atomic<int> count_{0};
  static inline std::mutex mutex_;
  static inline std::condition_variable changed_;
  static inline std::uint64_t ends_ = 0;  // under mutex_
};

}  // namespace engine
