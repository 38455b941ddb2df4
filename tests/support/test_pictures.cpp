/*
 * Builds small image files as byte strings in memory. Both PNG makers start from the same
 * one-colour rows and differ in the zlib stream around them: one writes stored blocks and the
 * checksum by hand, the other calls zlib. RgbaPng then frames either stream in chunks.
 */
#include "support/test_pictures.hpp"

#include <zlib.h>

#include <stdexcept>

namespace testing_support {

namespace {

std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void Be32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data, while the length written before them counts the data
  // alone.
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  Be32(png, Crc32(typed));
}

}  // namespace

namespace {

// Filtered RGBA rows of one colour (filter byte 0 before each).
std::string OneColourRows(int width, int height, std::uint32_t rgba) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x)
      for (int shift = 24; shift >= 0; shift -= 8) raw += static_cast<char>((rgba >> shift) & 0xFF);
  }
  return raw;
}

std::string RgbaPng(int width, int height, const std::string& zlibData) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Be32(header, static_cast<std::uint32_t>(width));
  Be32(header, static_cast<std::uint32_t>(height));
  // The explicit 5 keeps the zero bytes, which would otherwise end the string after two.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlibData);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace

std::string PngBytes(int width, int height, std::uint32_t rgba) {
  const std::string raw = OneColourRows(width, height, rgba);
  // zlib stream of stored blocks: no compression needed for test pictures.
  std::string z = "\x78\x01";
  // A stored block holds at most 65535 bytes: a 200 x 100 picture has 100 * 801 = 80100 raw bytes,
  // so it takes one full block and a last one of 14565. The test for 0 still gives empty input its
  // one final block.
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>((n >> 8) & 0xFF);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
    if (last) break;
  }
  // Adler-32 of the uncompressed bytes, which ends the zlib stream high byte first.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521u;
    b = (b + a) % 65521u;
  }
  Be32(z, (b << 16) | a);
  return RgbaPng(width, height, z);
}

std::string CompressedPngBytes(int width, int height, std::size_t extraImageData, std::uint32_t rgba) {
  std::string raw = OneColourRows(width, height, rgba);
  // The extra zeros join the rows before compression, so the header still states the plain width
  // and height.
  raw.append(extraImageData, '\0');
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  // compress2 replaced the capacity in size with the length used, so the spare tail is cut off
  // here.
  z.resize(size);
  return RgbaPng(width, height, z);
}

std::string GifBytes() {
  static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                       0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                       0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

}  // namespace testing_support
