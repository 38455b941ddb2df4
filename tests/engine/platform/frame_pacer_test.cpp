// The frame pacer's waits: a frame after one that showed nothing new sleeps once to its time, so
// a still screen wakes the machine once a frame, not the dozen times of a frame timed closely.
#include "engine/platform/sdl/frame_pacer.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace engine {
namespace {

long VoluntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// Sleeps (voluntary context switches) per frame over `frames` frames at 100 frames a second.
double SleepsPerFrame(bool exact, int frames) {
  FramePacer pacer;
  pacer.Wait(0.01, exact);  // the first call only starts the grid
  const long before = VoluntarySwitches();
  for (int i = 0; i < frames; ++i) pacer.Wait(0.01, exact);
  return static_cast<double>(VoluntarySwitches() - before) / frames;
}

TEST(FramePacer, AStillScreenSleepsOnceAFrame) { EXPECT_LE(SleepsPerFrame(false, 30), 1.2); }

}  // namespace
}  // namespace engine
