// exec_timer PROGRAM [ARGS...]: puts the monotonic clock's reading, in nanoseconds, into
// SHAPEGATE_EXEC_NS and becomes PROGRAM, so the launch is timed from its exec.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: exec_timer PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::string ns = std::to_string(static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
  setenv("SHAPEGATE_EXEC_NS", ns.c_str(), 1);
  execvp(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
