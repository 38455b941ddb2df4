/*
 * Turns encoded PNG or JPEG bytes into a Picture of RGBA8 rows, checking cheap things before
 * costly ones. DecodePicture tells the format by its first bytes, reads the declared size straight
 * from the header, tests it against the bounds and takes a share of the memory budget; only then
 * does DecodePng or DecodeJpeg run, one at a time under a mutex. Both decoders check that the
 * library sees the same size, since the output buffer is laid out from the declared one. Library
 * errors leave by longjmp to a jump point in the decoder, come back as false with a reason, and
 * end in Refuse.
 */
#include "engine/platform/sdl/picture_decoder.hpp"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/sdl/png_data_check.hpp"
#include "engine/ui/image.hpp"

namespace engine {
namespace {

enum class Format { Unknown, Png, Jpeg };

constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The length tests come first, so short or empty input is Unknown. The third JPEG byte is the 0xFF
// that opens the next marker, which is why JpegSize starts walking at offset 2.
Format Sniff(std::span<const std::uint8_t> b) {
  if (b.size() >= 8 && std::memcmp(b.data(), kPngMagic, 8) == 0) return Format::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::Jpeg;
  return Format::Unknown;
}

// Each byte is widened to 32 bits before shifting, as a first byte of 0x80 or more would not fit a
// signed int after a shift by 24.
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
int Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

// Wide enough for any 32-bit PNG size, so a huge declared value reaches WithinBounds unchanged
// instead of turning negative.
struct Size {
  long long width = 0, height = 0;
};

// The IHDR chunk must come first, so its size is known before anything is inflated.
bool PngSize(std::span<const std::uint8_t> b, Size& size) {
  // 8 signature bytes, 4 of length and 4 of type put the width at 16 and the height at 20, so 24
  // bytes are needed.
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
  size = {Be32(b.data() + 16), Be32(b.data() + 20)};
  return true;
}

// Walks the marker segments up to the frame header (SOFn); it precedes the scan data.
bool JpegSize(std::span<const std::uint8_t> b, Size& size) {
  std::size_t i = 2;
  // Four bytes are the marker and its length field, all that is read before the frame check.
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return false;
    const std::uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan before any frame
    const int length = Be16(&b[i + 2]);
    // The length counts its own two bytes, so anything smaller is malformed.
    if (length < 2) return false;
    // C4, C8 and CC lie in the same range but are not frame headers.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // After the marker and length come one byte of precision, two of height and two of width:
      // the last byte read is i + 8, and the length must cover 7.
      if (i + 9 > b.size() || length < 7) return false;
      size = {Be16(&b[i + 7]), Be16(&b[i + 5])};
      return true;
    }
    // Steps over the marker and its segment: at i = 2 with length 16, the next marker is at 20.
    i += 2 + static_cast<std::size_t>(length);
  }
  return false;
}

// The sides are tested first, so the product is at most 4096 x 4096 and cannot overflow. 4096x1024
// just passes the pixel limit; 4096x2048 meets the side limit but fails on pixels.
bool WithinBounds(long long width, long long height) {
  return width > 0 && height > 0 && width <= PictureBounds::kMaxSide && height <= PictureBounds::kMaxSide &&
         width * height <= PictureBounds::kMaxPixels;
}

std::shared_ptr<Picture> Refuse(const std::string& why) {
  Log::Warning("Picture refused: " + why);
  return nullptr;
}

std::string Mebibytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

std::string OutOfBounds(long long w, long long h) {
  return std::to_string(w) + "x" + std::to_string(h) + " pixels, outside " + std::to_string(PictureBounds::kMaxSide) +
         " a side and " + std::to_string(PictureBounds::kMaxPixels) + " in all";
}

// PNG with libpng: palettes, grey, tRNS transparency and 16-bit channels expanded to RGBA8
// (no gamma change: the pixels as stored), interlaced pictures put together. The size must be
// the declared one, and libpng's own limits hold the rows and any chunk to the picture's bounds.
struct PngInput {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  std::string* why = nullptr;
};

void ReadPng(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // Comparing with what is left avoids adding to the offset; at never exceeds the size, so the
  // subtraction cannot wrap.
  if (count > in->bytes.size() - in->at) png_error(png, "cut short");
  std::memcpy(out, in->bytes.data() + in->at, count);
  in->at += count;
}

// Must not return to libpng, so it stores the reason through the PngInput and jumps back into
// DecodePng.
[[noreturn]] void PngFailed(png_structp png, png_const_charp message) {
  auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
  *in->why = message ? message : "broken";
  png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp) {}

bool DecodePng(std::span<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>& rgba, std::string& why) {
  PngInput in{bytes, 0, &why};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, PngFailed, PngQuiet);
  if (!png) return why = "out of memory", false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return why = "out of memory", false;
  }
  // Everything a longjmp could skip is made before the jump point.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.assign(row * height, 0);
  std::vector<png_bytep> rows(height);
  // The row pointers point into rgba, which must not be resized until the image is read.
  for (std::uint32_t y = 0; y < height; ++y) rows[y] = rgba.data() + row * y;
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  {
    png_set_user_limits(png, PictureBounds::kMaxSide, PictureBounds::kMaxSide);
    png_set_chunk_malloc_max(png, PictureBounds::kMaxBytes);
    png_set_read_fn(png, &in, ReadPng);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height)
      png_error(png, "a size other than the declared one");
    // The conversions must all be requested before png_read_update_info, which works out the
    // resulting row layout that is checked below.
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);  // palette to RGB, grey to 8 bits, tRNS to alpha
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng writes this many bytes through each row pointer, so a mismatch has to stop here,
    // before any pixel is written.
    if (png_get_rowbytes(png, info) != row) png_error(png, "rows of an unexpected size");
    png_read_image(png, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// JPEG with libjpeg-turbo: grey, colour and CMYK (as Adobe's programs write it, inverted) to
// RGBA8. A file cut short is drawn as far as it goes, grey after that, as before; a
// progressive file may have at most kMaxScans scans (each a pass over the whole picture), and
// the decoder's working memory is bounded.
constexpr int kMaxScans = 100;
constexpr long kMaxJpegMemory = 64L << 20;

// mgr must stay the first member: the handlers get a pointer to it and cast it back to the whole
// struct.
struct JpegErrors {
  jpeg_error_mgr mgr{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX]{};
};

[[noreturn]] void JpegFailed(j_common_ptr jpeg) {
  auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
  (*jpeg->err->format_message)(jpeg, errors->message);
  std::longjmp(errors->jump, 1);
}

void JpegQuiet(j_common_ptr) {}

// libjpeg calls this as it works. Scan 100 is still accepted; reaching scan 101 abandons the
// decode.
void JpegScans(j_common_ptr jpeg) {
  if (!jpeg->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(jpeg)->input_scan_number <= kMaxScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
  std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
  std::longjmp(errors->jump, 1);
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height,
                std::vector<std::uint8_t>& rgba, std::string& why) {
  jpeg_decompress_struct jpeg{};
  JpegErrors errors;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegScans;
  jpeg.err = jpeg_std_error(&errors.mgr);
  // Set after jpeg_std_error, which fills the manager with defaults and would overwrite these
  // handlers.
  errors.mgr.error_exit = JpegFailed;
  errors.mgr.output_message = JpegQuiet;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.assign(row * height, 0);
  std::vector<JSAMPLE> cmyk(row);
  if (setjmp(errors.jump) != 0) {
    why = errors.message;
    jpeg_destroy_decompress(&jpeg);
    return false;
  }
  {
    jpeg_create_decompress(&jpeg);
    // The memory limit and the progress hook follow jpeg_create_decompress because it clears the
    // struct, keeping the error manager.
    jpeg.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg.progress = &progress;
    jpeg_mem_src(&jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    if (jpeg.image_width != width || jpeg.image_height != height) {
      std::snprintf(errors.message, sizeof errors.message, "a size other than the declared one");
      std::longjmp(errors.jump, 1);
    }
    const bool fourColours = jpeg.num_components == 4;
    jpeg.out_color_space = fourColours ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    while (jpeg.output_scanline < jpeg.output_height) {
      std::uint8_t* out = rgba.data() + row * jpeg.output_scanline;
      // Grey and colour rows are written directly into the picture; CMYK goes through a one-row
      // buffer to be converted.
      JSAMPROW into = fourColours ? cmyk.data() : out;
      jpeg_read_scanlines(&jpeg, &into, 1);
      if (!fourColours) continue;
      const bool inverted = jpeg.saw_Adobe_marker;
      for (std::size_t x = 0; x < width; ++x) {
        const JSAMPLE* p = &cmyk[x * 4];
        // Brings both conventions to 255 meaning no ink, so a channel is colour times black over
        // 255. Adding 127 rounds to nearest: v = 200 and k = 128 give 25727 / 255 = 100.
        const unsigned k = inverted ? p[3] : 255u - p[3];
        for (int c = 0; c < 3; ++c) {
          const unsigned v = inverted ? p[c] : 255u - p[c];
          out[x * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((v * k + 127) / 255);
        }
        out[x * 4 + 3] = 255;
      }
    }
    jpeg_finish_decompress(&jpeg);
  }
  jpeg_destroy_decompress(&jpeg);
  return true;
}

}  // namespace

std::shared_ptr<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > PictureBounds::kMaxBytes)
    return Refuse(std::to_string(bytes.size()) + " bytes, more than " + std::to_string(PictureBounds::kMaxBytes));
  const Format format = Sniff(bytes);
  if (format == Format::Unknown) return Refuse("neither PNG nor JPEG");

  Size declared;
  const bool known = format == Format::Png ? PngSize(bytes, declared) : JpegSize(bytes, declared);
  if (!known) return Refuse(format == Format::Png ? "broken PNG header" : "broken JPEG header");
  if (!WithinBounds(declared.width, declared.height)) return Refuse(OutOfBounds(declared.width, declared.height));
  if (format == Format::Png && !PngIsWholeAndFitsItsSize(bytes))
    return Refuse("PNG cut short, or its image data broken or inflating past its declared " +
                  std::to_string(declared.width) + "x" + std::to_string(declared.height) + " pixels");
  // The pixels are counted before they exist: a picture that would not fit is never decoded.
  PictureBudget::Share share = PictureBudget::Take(static_cast<std::size_t>(declared.width * declared.height * 4));
  if (!share)
    return Refuse(std::to_string(declared.width) + "x" + std::to_string(declared.height) +
                  " pixels would pass the budget of " + Mebibytes(PictureBudget::Limit()) +
                  " for pictures held at once (" + Mebibytes(PictureBudget::InUse()) + " in use)");

  // One decode at a time: the decoders' own working memory then never adds up.
  static std::mutex decoding;
  std::lock_guard<std::mutex> lock(decoding);
  auto picture = std::make_shared<Picture>();
  const auto width = static_cast<std::uint32_t>(declared.width), height = static_cast<std::uint32_t>(declared.height);
  std::string why;
  const bool decoded = format == Format::Png ? DecodePng(bytes, width, height, picture->rgba, why)
                                             : DecodeJpeg(bytes, width, height, picture->rgba, why);
  if (!decoded) return Refuse("could not decode: " + why);
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  // The share goes to the picture only after a successful decode; on failure it stays local and
  // ends with this call.
  picture->budget = std::move(share);
  return picture;
}

}  // namespace engine
