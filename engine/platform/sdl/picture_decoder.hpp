#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/net/http_limits.hpp"

namespace engine {

struct Picture;

// What a downloaded picture may be. Banners are a few hundred pixels a side; the pixel bound
// keeps a decoded picture at 16 MiB of RGBA at most.
struct PictureBounds {
  static constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;  // encoded
  static constexpr int kMaxSide = 4096;
  static constexpr long long kMaxPixels = 2048LL * 2048LL;
};

// PNG or JPEG bytes (told apart by their first bytes, never by a name or a server's word) to
// RGBA8 rows top to bottom. Anything else, anything over PictureBounds, a PNG whose data
// inflates past its declared size, a picture that would pass the PictureBudget and anything
// broken gives null and a warning. Decoded with libpng and libjpeg-turbo, nothing else: needs
// no SDL subsystem, and the headless runner uses it as it stands.
std::shared_ptr<Picture> DecodePicture(std::span<const std::uint8_t> bytes);

}  // namespace engine
