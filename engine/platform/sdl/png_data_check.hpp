#pragma once
#include <cstdint>
#include <span>

namespace engine {

// A PNG checked before any decoder sees it: every chunk lies within the bytes up to IEND, and
// the compressed image data, inflated only as far as the header calls for, does not go past
// the declared size (a decode bomb: megabytes on the wire, gigabytes of work). False for
// that, for a header that is not a PNG one and for data that is not a sound zlib stream.
// Costs at most one inflate of the declared size.
bool PngIsWholeAndFitsItsSize(std::span<const std::uint8_t> png);

}  // namespace engine
