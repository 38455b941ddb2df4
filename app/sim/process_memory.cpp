/*
 * Reads this process's own memory use, resident pages from /proc and heap bytes from glibc, and
 * gives 0 where a source is lacking.
 */
#include "process_memory.hpp"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>

namespace sim {

long ResidentKilobytes() {
  // statm: total and resident size, in pages.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long total = 0, resident = 0;
  const bool read = std::fscanf(f, "%ld %ld", &total, &resident) == 2;
  std::fclose(f);
  // With pages of 4096 bytes, 500 resident pages give 500 * 4 = 2000 kilobytes.
  const long page = sysconf(_SC_PAGESIZE);
  return read && page > 0 ? resident * (page / 1024) : 0;
}

long HeapInUseBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // Large blocks are mapped outside the heap arenas and counted in hblkhd, so both fields are
  // added.
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>(m.uordblks + m.hblkhd);
#else
  return 0;
#endif
}

}  // namespace sim
