#pragma once
#include <string>

namespace engine {

// Moments of the launch for the start-up report, in milliseconds since the process was started
// (exec). The start is taken from SHAPEGATE_EXEC_NS (monotonic nanoseconds, set by a launcher
// that times the exec itself) or else from the kernel's record of the process start, which is
// only good to its clock tick (10 ms). Marks come from the main thread; each stage counts once.
class LaunchTimeline {
 public:
  static void Mark(const char* stage);
  // Milliseconds from exec to the stage's mark; negative when it has not happened.
  static double At(const char* stage);
  static double Now();
  // "exec → main 8.1 ms, window 40.2 ms, ..." in the order marked.
  static std::string Report();
};

}  // namespace engine
