/*
 * Turns display size and core count into a thread count, handed over through the process
 * environment; on Windows and Emscripten the environment stays untouched.
 */
#include "engine/platform/sdl/rasteriser_threads.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace engine {
namespace {
constexpr long long kPixelsPerThread = 1'000'000;
constexpr const char* kVariable = "LP_NUM_THREADS";
}  // namespace

int RasteriserThreadsFor(long long largestDisplayPixels, int cores) {
  // Rounds up: 1920x1080 is 2,073,600 pixels, so 3 threads.
  const long long wanted = (std::max(largestDisplayPixels, 1LL) + kPixelsPerThread - 1) / kPixelsPerThread;
  // A core count below 1 becomes 1, since std::clamp needs its bounds in order.
  return static_cast<int>(std::clamp(wanted, 1LL, static_cast<long long>(std::max(cores, 1))));
}

bool ChooseRasteriserThreads(long long largestDisplayPixels, int cores) {
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
  (void)largestDisplayPixels;
  (void)cores;
  return false;
#else
  if (std::getenv(kVariable) != nullptr) return false;
  return setenv(kVariable, std::to_string(RasteriserThreadsFor(largestDisplayPixels, cores)).c_str(), 0) == 0;
#endif
}

// Removes the variable whoever set it, so call this only after ChooseRasteriserThreads returned
// true.
void ForgetRasteriserThreads() {
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
  unsetenv(kVariable);
#endif
}

}  // namespace engine
