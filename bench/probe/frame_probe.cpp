// Preloaded into a game (LD_PRELOAD) by scripts/bench-startup.sh: writes the time of every
// presented frame, in nanoseconds since the launch, one a line, to $FRAME_PROBE_OUT. It wraps
// SDL_GL_SwapWindow (SDL games) and glXSwapBuffers (games that drive GLX themselves); a swap
// seen through both is counted once. A frame shown by copying a part of the back buffer
// (glXCopySubBufferMESA, which the game uses on a software rasteriser and looks up through
// SDL_GL_GetProcAddress) is counted as well. With $FRAME_PROBE_HEAP_OUT set it also writes, at the
// first swap after every $FRAME_PROBE_HEAP_EVERY seconds (default 60), the time and the bytes
// malloc has handed out and not had back (mallinfo2), for the soak benchmark.
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int g_fd = -1;
int g_heapFd = -1;
long long g_start = 0;
long long g_heapEvery = 60'000'000'000LL;
long long g_heapDue = 0;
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
  if (const char* heap = std::getenv("FRAME_PROBE_HEAP_OUT")) {
    g_heapFd = open(heap, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (const char* every = std::getenv("FRAME_PROBE_HEAP_EVERY"))
      g_heapEvery = static_cast<long long>(std::atof(every) * 1e9);
  }
}

void SampleHeap(long long now) {
  if (g_heapFd < 0 || now < g_heapDue) return;
  g_heapDue = now + g_heapEvery;
  const struct mallinfo2 m = mallinfo2();
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%lld %zu\n", now, m.uordblks + m.hblkhd);
  if (n > 0 && write(g_heapFd, line, static_cast<size_t>(n)) < 0) {
  }
}

void Record() {
  if (g_fd < 0) return;
  const long long now = Now() - g_start;
  SampleHeap(now);
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%lld\n", now);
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

namespace {
using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
CopySubBuffer g_copySubBuffer = nullptr;

void CopySubBufferRecorded(void* display, unsigned long drawable, int x, int y, int width, int height) {
  const bool outer = !t_inSwap;
  t_inSwap = true;
  if (g_copySubBuffer) g_copySubBuffer(display, drawable, x, y, width, height);
  if (outer) Record();
  t_inSwap = !outer;
}
}  // namespace

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
  static const auto next = Next<void* (*)(const char*)>("SDL_GL_GetProcAddress");
  void* found = next ? next(name) : nullptr;
  if (found && name && __builtin_strcmp(name, "glXCopySubBufferMESA") == 0) {
    g_copySubBuffer = reinterpret_cast<CopySubBuffer>(found);
    return reinterpret_cast<void*>(&CopySubBufferRecorded);
  }
  return found;
}
