#include "engine/platform/sdl/png_data_check.hpp"

#include <zlib.h>

#include <array>
#include <cstring>

namespace engine {
namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Bits a pixel takes for a colour type and depth; 0 for a combination PNG does not have.
int BitsPerPixel(int colorType, int depth) {
  const bool depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
  if (!depthOk) return 0;
  switch (colorType) {
    case 0: return depth;                       // grey
    case 3: return depth <= 8 ? depth : 0;      // palette
    case 2: return depth >= 8 ? depth * 3 : 0;  // RGB
    case 4: return depth >= 8 ? depth * 2 : 0;  // grey and alpha
    case 6: return depth >= 8 ? depth * 4 : 0;  // RGBA
    default: return 0;
  }
}

// Filtered image data of a pass: a filter byte and the packed pixels, row by row.
std::uint64_t PassBytes(std::uint64_t width, std::uint64_t height, int bits) {
  if (width == 0 || height == 0) return 0;
  return height * (1 + (width * static_cast<std::uint64_t>(bits) + 7) / 8);
}

std::uint64_t DeclaredImageDataBytes(std::uint32_t w, std::uint32_t h, int bits, bool interlaced) {
  if (!interlaced) return PassBytes(w, h, bits);
  // Adam7: seven passes, each a sub-grid with its own start and step.
  constexpr int kStartX[7] = {0, 4, 0, 2, 0, 1, 0}, kStartY[7] = {0, 0, 4, 0, 2, 0, 1};
  constexpr int kStepX[7] = {8, 8, 4, 4, 2, 2, 1}, kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
  std::uint64_t total = 0;
  for (int p = 0; p < 7; ++p) {
    const std::uint64_t pw =
        w > static_cast<std::uint32_t>(kStartX[p]) ? (w - kStartX[p] + kStepX[p] - 1) / kStepX[p] : 0;
    const std::uint64_t ph =
        h > static_cast<std::uint32_t>(kStartY[p]) ? (h - kStartY[p] + kStepY[p] - 1) / kStepY[p] : 0;
    total += PassBytes(pw, ph, bits);
  }
  return total;
}

}  // namespace

bool PngIsWholeAndFitsItsSize(std::span<const std::uint8_t> png) {
  constexpr std::size_t kIhdrEnd = 8 + 8 + 13;
  if (png.size() < kIhdrEnd || std::memcmp(png.data() + 12, "IHDR", 4) != 0 || Be32(png.data() + 8) != 13) return false;
  const std::uint8_t* ihdr = png.data() + 16;
  const int bits = BitsPerPixel(ihdr[9], ihdr[8]);
  if (bits == 0 || ihdr[12] > 1) return false;
  const std::uint64_t declared = DeclaredImageDataBytes(Be32(ihdr), Be32(ihdr + 4), bits, ihdr[12] == 1);

  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::array<std::uint8_t, 64 * 1024> scratch;
  std::uint64_t produced = 0;
  int rc = Z_OK;
  bool ended = false;
  // Chunk by chunk: length, type, data, CRC, up to IEND. The decoder's reader does not notice
  // running off the end (it goes on with stale bytes), so a file cut short, or a chunk longer
  // than the file, is refused here.
  for (std::size_t at = kIhdrEnd + 4; !ended && at + 12 <= png.size() && (rc == Z_OK || rc == Z_STREAM_END);) {
    const std::uint64_t length = Be32(png.data() + at);
    const std::size_t dataAt = at + 8;
    if (length > png.size() - dataAt - 4) break;
    ended = std::memcmp(png.data() + at + 4, "IEND", 4) == 0;
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0 && rc == Z_OK) {
      z.next_in = const_cast<Bytef*>(png.data() + dataAt);
      z.avail_in = static_cast<uInt>(length);
      while (z.avail_in > 0 && rc == Z_OK) {
        z.next_out = scratch.data();
        z.avail_out = static_cast<uInt>(scratch.size());
        rc = inflate(&z, Z_NO_FLUSH);
        produced += scratch.size() - z.avail_out;
        if (produced > declared) rc = Z_BUF_ERROR;  // more than the picture can hold: stop here
      }
    }
    at = dataAt + length + 4;
  }
  inflateEnd(&z);
  return ended && (rc == Z_OK || rc == Z_STREAM_END) && produced <= declared;
}

}  // namespace engine
