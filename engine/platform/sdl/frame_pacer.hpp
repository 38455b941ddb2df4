#pragma once
#include <cstdint>

namespace engine {

// Holds frames to a target rate. Frames are due on a fixed grid (each one period after the last
// one due, not after the last one that started late), so the rate is the target on average and
// a late wake-up does not push the frames after it. The wait sleeps most of the remainder and
// naps out the last stretch in short sleeps, so it neither overshoots by a timer's slack nor
// spins a core.
class FramePacer {
 public:
  FramePacer();
  // Waits until the next frame is due and returns the seconds since the previous call. A wait
  // that need not be exact (nothing was presented last frame, so there is no even rhythm on
  // screen to keep) is one sleep to the due time, one wake-up, at the kernel's usual lateness.
  double Wait(double targetFrameTime, bool exact = true);
  // Milliseconds the last Wait slept.
  double lastSleepMs() const { return sleepMs_; }

 private:
  std::int64_t due_ = 0;   // nanoseconds, monotonic clock
  std::int64_t last_ = 0;  // when the previous frame began
  double sleepMs_ = 0.0;
};

}  // namespace engine
