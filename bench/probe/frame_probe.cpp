// Preloaded into a game (LD_PRELOAD) by scripts/bench-startup.sh: writes the time of every
// presented frame, in nanoseconds since the launch, one a line, to $FRAME_PROBE_OUT. It wraps
// SDL_GL_SwapWindow (SDL games) and glXSwapBuffers (games that drive GLX themselves); a swap
// seen through both is counted once.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int g_fd = -1;
long long g_start = 0;
thread_local bool t_inSwap = false;

long long Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

__attribute__((constructor)) void Open() {
  const char* out = std::getenv("FRAME_PROBE_OUT");
  const char* start = std::getenv("SHAPEGATE_EXEC_NS");
  if (!out) return;
  g_fd = open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  g_start = start ? std::atoll(start) : Now();
}

void Record() {
  if (g_fd < 0) return;
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%lld\n", Now() - g_start);
  if (n > 0 && write(g_fd, line, static_cast<size_t>(n)) < 0) {
  }
}

template <class Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
  static const auto next = Next<void (*)(void*)>("SDL_GL_SwapWindow");
  const bool outer = !t_inSwap;
  t_inSwap = true;
  if (next) next(window);
  if (outer) Record();
  t_inSwap = !outer;
}

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
  static const auto next = Next<void (*)(void*, unsigned long)>("glXSwapBuffers");
  const bool outer = !t_inSwap;
  t_inSwap = true;
  if (next) next(display, drawable);
  if (outer) Record();
  t_inSwap = !outer;
}
