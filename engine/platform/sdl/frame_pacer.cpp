#include "engine/platform/sdl/frame_pacer.hpp"

#include <time.h>

#include <algorithm>
#include <cmath>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace engine {
namespace {

constexpr std::int64_t kNs = 1'000'000'000;
// The last stretch before a frame is due is napped in steps this short; the sleep before it
// leaves this much, which covers the kernel's usual wake-up lateness.
constexpr std::int64_t kNapNs = 100'000;
constexpr std::int64_t kMarginNs = 1'000'000;

std::int64_t Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * kNs + ts.tv_nsec;
}

void SleepUntil(std::int64_t at) {
  const timespec ts{static_cast<time_t>(at / kNs), static_cast<long>(at % kNs)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
  }
}

}  // namespace

FramePacer::FramePacer() {
#if defined(__linux__)
  // The default 50 microseconds of timer slack would make every nap that much late.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

double FramePacer::Wait(double targetFrameTime, bool exact) {
  std::int64_t now = Now();
  sleepMs_ = 0.0;
  if (last_ == 0) {
    last_ = due_ = now;
    return targetFrameTime > 0 ? targetFrameTime : 0.0;
  }
  if (targetFrameTime > 0) {
    const auto period = static_cast<std::int64_t>(std::llround(targetFrameTime * static_cast<double>(kNs)));
    due_ += period;
    // More than a frame behind (a stall, a slow display): start the grid again from now.
    if (now - due_ > period) due_ = now;
    if (due_ > now) {
      const std::int64_t before = now;
      if (!exact) {
        SleepUntil(due_);
        now = Now();
      } else {
        if (due_ - now > kMarginNs) SleepUntil(due_ - kMarginNs);
        while ((now = Now()) < due_) SleepUntil(std::min(due_, now + kNapNs));
      }
      sleepMs_ = static_cast<double>(now - before) / 1e6;
    }
  }
  const double delta = static_cast<double>(now - last_) / static_cast<double>(kNs);
  last_ = now;
  return delta;
}

}  // namespace engine
