#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// The built-in music is read in place from the program's own read-only pages, and every page a
// track has played stays in the process's resident set (a track is 10 to 13 MB, all of it
// resident after one pass). Pages well behind the play position can go: they stay in the
// system's file cache, and a loop that comes round to them maps them again from there.
// Only for samples in read-only pages of the program (AudioClip::builtIn); a no-op where the
// system has no way to say so.
class PlayedPages {
 public:
  // Lets the whole pages of samples [from, to) of `samples` go; the pages it shares with what
  // lies around it stay.
  static void Release(std::span<const std::int16_t> samples, std::size_t from, std::size_t to);
};

}  // namespace engine
