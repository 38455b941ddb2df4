/*
 * Keeps a fixed table of launch stages, each stamped in milliseconds since the process was
 * started. The origin is worked out on first use and then kept, so all stamps share one zero.
 * Marking looks the stage up first, so a repeated one keeps its first time.
 */
#include "engine/core/launch_timeline.hpp"

#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

struct Stage {
  // Only the pointer is kept, so the string must outlive the table, as a literal does.
  const char* name = nullptr;
  double ms = 0.0;
};
constexpr std::size_t kMaxStages = 24;
std::array<Stage, kMaxStages> g_stages;
std::size_t g_count = 0;

double MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The process's start on the monotonic clock, in milliseconds.
double ExecMs() {
  if (const char* ns = std::getenv("SHAPEGATE_EXEC_NS")) {
    char* end = nullptr;
    const double value = std::strtod(ns, &end);
    // Text that is not wholly a positive number falls through to /proc.
    if (end != ns && *end == '\0' && value > 0) return value / 1e6;
  }
  // Field 22 of /proc/self/stat: clock ticks from boot to the start; the boot clock counts the
  // same way, and the monotonic clock differs from it only by time spent suspended.
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name, field 2, may itself hold spaces or parentheses, so counting starts after the
  // last one.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return MonotonicMs();
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  const double ticks = std::strtod(field.c_str(), nullptr);
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double bootMs = static_cast<double>(boot.tv_sec) * 1e3 + static_cast<double>(boot.tv_nsec) / 1e6;
  // At 100 ticks a second, 5000 ticks is 50000 ms; with the boot clock at 50040 ms, the origin
  // lies 40 ms before now.
  return MonotonicMs() - (bootMs - ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

double Origin() {
  static const double origin = ExecMs();
  return origin;
}

}  // namespace

double LaunchTimeline::Now() { return MonotonicMs() - Origin(); }

void LaunchTimeline::Mark(const char* stage) {
  // Once the table is full, new stages are dropped.
  if (At(stage) >= 0.0 || g_count == kMaxStages) return;
  g_stages[g_count++] = {stage, Now()};
}

double LaunchTimeline::At(const char* stage) {
  for (std::size_t i = 0; i < g_count; ++i)
    if (std::strcmp(g_stages[i].name, stage) == 0) return g_stages[i].ms;
  return -1.0;
}

std::string LaunchTimeline::Report() {
  std::string out = "exec →";
  char part[96];
  for (std::size_t i = 0; i < g_count; ++i) {
    std::snprintf(part, sizeof part, "%s %s %.1f ms", i ? "," : "", g_stages[i].name, g_stages[i].ms);
    out += part;
  }
  return out;
}

}  // namespace engine
