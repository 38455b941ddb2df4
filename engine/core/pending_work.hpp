#pragma once
#include <atomic>

namespace engine {

// Work from outside the game's clock that frames are waiting on: downloads, picture decodes.
// The headless runner keeps its clock to real time while any is pending, so that a download
// takes the game time it takes a player.
class PendingWork {
 public:
  static int Count() { return count_.load(std::memory_order_acquire); }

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
      if (pending_) count_.fetch_sub(1, std::memory_order_acq_rel);
      pending_ = false;
    }

   private:
    bool pending_;
  };

 private:
  static inline std::atomic<int> count_{0};
};

}  // namespace engine
