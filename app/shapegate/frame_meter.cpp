/*
 * Times frames with the monotonic and thread CPU clocks, adds up their costs and prints averages,
 * percentiles and pacing. Begin and End must enclose each frame on the same thread, since the CPU
 * clock is per thread and End subtracts what Begin stored. End also reads the platform's
 * statistics for the last frame, so it has to run before another frame replaces them.
 */
#include "frame_meter.hpp"

#include <algorithm>
#include <ctime>

#include "engine/platform/sdl/sdl_platform.hpp"

namespace {
double Ms(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}
}  // namespace

namespace {
// The smallest bin whose running count reaches `share` of the total.
double Percentile(const std::uint32_t* histogram, std::size_t bins, double binMs, std::uint64_t total, double share) {
  std::uint64_t seen = 0;
  std::size_t bin = 0;
  // Stops at the last bin at the latest and returns the bin's upper edge: bin 812 gives 8.13 ms,
  // and anything slower than the histogram's range reads as 50 ms.
  while (bin + 1 < bins && static_cast<double>(seen + histogram[bin]) < share * static_cast<double>(total))
    seen += histogram[bin++];
  return static_cast<double>(bin + 1) * binMs;
}
}  // namespace

void FrameMeter::Begin() {
  wallStart_ = Ms(CLOCK_MONOTONIC);
  cpuStart_ = Ms(CLOCK_THREAD_CPUTIME_ID);
}

void FrameMeter::End(const engine::SdlPlatform& platform, double unscaledTime) {
  const double wall = Ms(CLOCK_MONOTONIC) - wallStart_;
  const double cpu = Ms(CLOCK_THREAD_CPUTIME_ID) - cpuStart_;
  const double interval = lastBegin_ > 0 ? wallStart_ - lastBegin_ : 0.0;
  // Updated before the early return, so skipped frames also move it on.
  lastBegin_ = wallStart_;
  if (unscaledTime < skip_) return;
  if (frames_ == 0) firstCounted_ = wallStart_;
  lastCounted_ = wallStart_;
  // The first counted frame adds no interval, so n frames give n - 1 entries, the total that Print
  // passes to Percentile.
  if (frames_ > 0) ++intervalHistogram_[std::min(kBins - 1, static_cast<std::size_t>(interval / kBinMs))];
  const engine::FrameStats& s = platform.lastFrameStats();
  // The parts come from separate measurements and may add up to slightly more than `wall`; a
  // negative result could not be turned into a bin index.
  const double busy = std::max(0.0, wall - platform.lastSleepMs() - s.swapMs);
  ++frames_;
  busyMs_ += busy;
  renderMs_ += s.renderCpuMs;
  ownMs_ += s.buildCpuMs;
  swapMs_ += s.swapMs;
  cpuMs_ += cpu;
  drawCalls_ += static_cast<std::uint64_t>(std::max(0, s.drawCalls));
  triangles_ += static_cast<std::uint64_t>(std::max(0, s.triangles));
  ++busyHistogram_[std::min(kBins - 1, static_cast<std::size_t>(busy / kBinMs))];
}

void FrameMeter::Print(std::FILE* out) const {
  if (frames_ == 0) {
    std::fputs("frame stats: no frames measured\n", out);
    return;
  }
  const auto n = static_cast<double>(frames_);
  std::fprintf(out,
               "frame stats over %llu frames: main thread busy %.3f ms/frame (95th percentile %.2f) without the "
               "frame-rate sleep and the swap, of which drawing %.3f ms (our own scene walk and batching %.3f ms); "
               "swap %.3f ms; main-thread CPU with the GL driver's work %.3f ms; %.1f draw calls and %.0f triangles "
               "per frame\n",
               static_cast<unsigned long long>(frames_), busyMs_ / n,
               Percentile(busyHistogram_.data(), kBins, kBinMs, frames_, 0.95), renderMs_ / n, ownMs_ / n, swapMs_ / n,
               cpuMs_ / n, static_cast<double>(drawCalls_) / n, static_cast<double>(triangles_) / n);
  // A single frame has no interval, and `seconds` would be 0.
  if (frames_ < 2) return;
  const double seconds = (lastCounted_ - firstCounted_) / 1000.0;
  std::fprintf(out, "frame pacing: %.2f frames per second; interval median %.2f ms, 99th percentile %.2f ms\n",
               static_cast<double>(frames_ - 1) / seconds,
               Percentile(intervalHistogram_.data(), kBins, kBinMs, frames_ - 1, 0.5),
               Percentile(intervalHistogram_.data(), kBins, kBinMs, frames_ - 1, 0.99));
}
