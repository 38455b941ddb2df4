#pragma once
// Pictures made in code for the download and decoder tests.
#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

// Pictures for the banner downloads.
std::string PngBytes(int width, int height, std::uint32_t rgba = 0xFF5E7EFFu);  // a valid PNG
std::string GifBytes();                                                         // a 1 x 1 GIF
// A deflated PNG of one colour, small on the wire whatever its size; `extraImageData` bytes
// more than its size calls for make it a decode bomb.
std::string CompressedPngBytes(int width, int height, std::size_t extraImageData = 0, std::uint32_t rgba = 0xFF5E7EFFu);

}  // namespace testing_support
