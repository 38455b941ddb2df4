// A banner picture off the network: the format and size checks, then the real decoder.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/platform/sdl/picture_decoder.hpp"
#include "engine/ui/image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto picture = engine::DecodePicture(std::span<const std::uint8_t>(data, size));
  // A picture that comes back is whole: every pixel of its declared size is there.
  if (picture && picture->rgba.size() != static_cast<std::size_t>(picture->width) * picture->height * 4)
    __builtin_trap();
  return 0;
}
