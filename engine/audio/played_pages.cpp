#include "engine/audio/played_pages.hpp"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

void PlayedPages::Release(std::span<const std::int16_t> samples, std::size_t from, std::size_t to) {
#if defined(__linux__)
  to = std::min(to, samples.size());
  if (from >= to) return;
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(samples.data() + from);
  const auto end = reinterpret_cast<std::uintptr_t>(samples.data() + to);
  const std::uintptr_t first = (begin + page - 1) / page * page;  // whole pages only
  const std::uintptr_t last = end / page * page;
  if (first >= last) return;
  // The pages are read-only and backed by the program's file: they come back as they were.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
  (void)samples;
  (void)from;
  (void)to;
#endif
}

}  // namespace engine
