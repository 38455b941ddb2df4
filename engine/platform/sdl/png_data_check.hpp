#pragma once
#include <cstdint>
#include <span>

namespace engine {

// A PNG's compressed image data inflated only as far as its header calls for, before any
// decoder sees it: false when it inflates past the declared size (a decode bomb: megabytes
// on the wire, gigabytes of work), when the header is not a PNG one, or when the data is not
// a sound zlib stream. Costs at most one inflate of the declared size.
bool PngImageDataFitsItsSize(std::span<const std::uint8_t> png);

}  // namespace engine
