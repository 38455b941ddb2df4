#pragma once
#include <array>
#include <cstdint>
#include <cstdio>

namespace engine {
class SdlPlatform;
}

// Measures the main thread's cost of each frame in the real window: the time the frame keeps
// the thread busy, leaving out the sleep that holds the frame rate and the buffer swap (where
// the GL driver finishes drawing and waits for the display); the thread's CPU time with the
// driver's own work on it; the draw calls; and the interval between frame starts. Frames are counted from `skipSeconds`
// of play on, past the start-up uploads. Sums and a fixed histogram only, so a long session costs nothing more.
class FrameMeter {
 public:
  explicit FrameMeter(double skipSeconds) : skip_(skipSeconds) {}
  // Around one engine frame; `unscaledTime` is the game clock after it.
  void Begin();
  void End(const engine::SdlPlatform& platform, double unscaledTime);
  void Print(std::FILE* out) const;

 private:
  static constexpr double kBinMs = 0.01;
  static constexpr std::size_t kBins = 5000;  // up to 50 ms; slower frames go in the last bin

  double skip_;
  double wallStart_ = 0, cpuStart_ = 0, lastBegin_ = 0, firstCounted_ = 0, lastCounted_ = 0;
  std::uint64_t frames_ = 0;
  double busyMs_ = 0, renderMs_ = 0, ownMs_ = 0, swapMs_ = 0, cpuMs_ = 0;
  std::uint64_t drawCalls_ = 0, triangles_ = 0;
  std::array<std::uint32_t, kBins> busyHistogram_{};
  // Time from one frame's start to the next: how even the pacing is.
  std::array<std::uint32_t, kBins> intervalHistogram_{};
};
