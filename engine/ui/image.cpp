/*
 * Numbers pictures from 1 with an atomic counter shared across threads.
 */
#include "engine/ui/image.hpp"

#include <atomic>

namespace engine {

Picture::Picture() {
  static std::atomic<std::uint64_t> next{1};
  id = next++;
}

}  // namespace engine
