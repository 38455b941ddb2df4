// What libraries print straight to standard error can be held back and read, and standard
// error works as before afterwards.
#include "engine/platform/sdl/stderr_capture.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

TEST(StderrCapture, HoldsBackWhatIsWrittenToStandardErrorAndPutsItBack) {
  testing::internal::CaptureStderr();  // what reaches the real standard error afterwards
  std::string held;
  {
    StderrCapture capture;
    std::fprintf(stderr, "ALSA lib conf.c: cannot find card '0'\n");
    const char raw[] = "written by a C library\n";
    ASSERT_EQ(::write(STDERR_FILENO, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
    held = capture.Release();
    std::fprintf(stderr, "after\n");
  }
  {
    StderrCapture dropped;
    std::fprintf(stderr, "dropped\n");
  }
  std::fprintf(stderr, "last\n");
  const std::string passed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(held, "ALSA lib conf.c: cannot find card '0'\nwritten by a C library\n");
  EXPECT_EQ(passed, "after\nlast\n");
}

}  // namespace
}  // namespace engine
