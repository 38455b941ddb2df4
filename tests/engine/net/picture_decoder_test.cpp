#include "engine/platform/sdl/picture_decoder.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/picture_budget.hpp"
#include "support/temp_dir.hpp"
#include "support/test_pictures.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::DecodePicture;
using engine::PictureBounds;
using namespace std::string_literals;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Sample pictures are written with libpng's and libjpeg's own writers, in memory.
// Pixels of a w x h picture of `channels` (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA): each
// channel of pixel (x, y) is (x*40, y*60, 200, 255 - x*10) in that order.
Bytes Pixels(int w, int h, int channels) {
  Bytes p(static_cast<std::size_t>(w * h * channels));
  const int values[4] = {0, 0, 200, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        const int v = c == 0   ? x * 40
                      : c == 1 ? (channels == 2 ? 255 - x * 10 : y * 60)
                      : c == 3 ? 255 - x * 10
                               : values[c];
        p[static_cast<std::size_t>((y * w + x) * channels + c)] = static_cast<std::uint8_t>(v);
      }
  return p;
}

Bytes PngOf(int w, int h, int channels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  const png_uint_32 formats[] = {0, PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
  image.format = formats[channels];
  const Bytes pixels = Pixels(w, h, channels);
  png_alloc_size_t size = 0;
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr), 0) << image.message;
  Bytes png(size);
  EXPECT_NE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr), 0) << image.message;
  png.resize(size);
  return png;
}

Bytes Png(int w, int h) { return PngOf(w, h, 4); }

// A JPEG of one colour (or of noise when `noise`), RGB, or CMYK as Adobe's programs write it
// (inverted: 255 is no ink); `scans` gives a progressive file its scan script.
Bytes JpegOf(int w, int h, bool cmyk, bool noise = false, const std::vector<jpeg_scan_info>* scans = nullptr,
             bool grey = false) {
  jpeg_compress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&jpeg, &out, &size);
  jpeg.image_width = static_cast<JDIMENSION>(w);
  jpeg.image_height = static_cast<JDIMENSION>(h);
  jpeg.input_components = grey ? 1 : cmyk ? 4 : 3;
  jpeg.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, 95, TRUE);
  if (scans) {
    jpeg.scan_info = scans->data();
    jpeg.num_scans = static_cast<int>(scans->size());
  }
  jpeg_start_compress(&jpeg, TRUE);
  std::mt19937 random(3);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(w * jpeg.input_components));
  const JSAMPLE colour[4] = {30, 120, 220, 255};
  while (jpeg.next_scanline < jpeg.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = noise ? static_cast<JSAMPLE>(random()) : colour[i % static_cast<std::size_t>(jpeg.input_components)];
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&jpeg, &r, 1);
  }
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

Bytes Jpeg(int w, int h) { return JpegOf(w, h, false); }

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void PutBe32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

// The same PNG with its header claiming another size, CRC fixed so that only the size is wrong.
Bytes WithPngSize(Bytes png, std::uint32_t w, std::uint32_t h) {
  PutBe32(&png[16], w);
  PutBe32(&png[20], h);
  PutBe32(&png[29], Crc32(&png[12], 17));
  return png;
}

// The same JPEG with its frame header claiming another size.
Bytes WithJpegSize(Bytes jpeg, int w, int h) {
  for (std::size_t i = 2; i + 9 < jpeg.size();) {
    const std::uint8_t marker = jpeg[i + 1];
    const std::size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
    if (marker == 0xC0 || marker == 0xC2) {
      jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(h);
      jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(w);
      return jpeg;
    }
    i += 2 + length;
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(PictureDecoder, DecodesPngToRgbaRowsTopToBottomWithoutAnySdlSubsystem) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  const auto picture = DecodePicture(Png(5, 3));  // odd width: rows not a multiple of 8 bytes
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 5);
  EXPECT_EQ(picture->height, 3);
  ASSERT_EQ(picture->rgba.size(), 5u * 3u * 4u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::uint8_t* px = &picture->rgba[static_cast<std::size_t>((y * 5 + x) * 4)];
      EXPECT_EQ(px[0], x * 40) << x << "," << y;
      EXPECT_EQ(px[1], y * 60) << x << "," << y;
      EXPECT_EQ(px[2], 200);
      EXPECT_EQ(px[3], 255 - x * 10);
    }
}

// A 3x1 palette PNG written by hand: entries red and
// black, black marked fully transparent in tRNS. Pixels: red, black, red.
Bytes PalettePngWithTransparency() {
  Bytes png(kPngSignature, kPngSignature + 8);
  auto chunk = [&png](const char* type, const Bytes& data) {
    const std::size_t at = png.size();
    png.resize(at + 4);
    PutBe32(&png[at], static_cast<std::uint32_t>(data.size()));
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const std::uint32_t crc = Crc32(&png[at + 4], data.size() + 4);
    png.resize(png.size() + 4);
    PutBe32(&png[png.size() - 4], crc);
  };
  chunk("IHDR", {0, 0, 0, 3, 0, 0, 0, 1, 8, 3, 0, 0, 0});
  chunk("PLTE", {250, 10, 20, 0, 0, 0});
  chunk("tRNS", {255, 0});
  // One scanline (filter 0, indices 0 1 0) in a zlib stream with one stored block.
  const Bytes raw = {0, 0, 1, 0};
  std::uint32_t a = 1, b = 0;
  for (auto v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  Bytes idat = {0x78, 0x01, 0x01, 4, 0, 0xFB, 0xFF};
  idat.insert(idat.end(), raw.begin(), raw.end());
  idat.resize(idat.size() + 4);
  PutBe32(&idat[idat.size() - 4], (b << 16) | a);
  chunk("IDAT", idat);
  chunk("IEND", {});
  return png;
}

TEST(PictureDecoder, DecodesAPalettePngWithTransparency) {
  const auto picture = DecodePicture(PalettePngWithTransparency());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 1);
  EXPECT_EQ(picture->rgba, (Bytes{250, 10, 20, 255, 0, 0, 0, 0, 250, 10, 20, 255}));
}

TEST(PictureDecoder, DecodesJpeg) {
  const auto picture = DecodePicture(Jpeg(16, 8));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 16);
  EXPECT_EQ(picture->height, 8);
  ASSERT_EQ(picture->rgba.size(), 16u * 8u * 4u);
  const std::uint8_t* px = &picture->rgba[(3 * 16 + 7) * 4];
  EXPECT_NEAR(px[0], 30, 6);
  EXPECT_NEAR(px[1], 120, 6);
  EXPECT_NEAR(px[2], 220, 6);
  EXPECT_EQ(px[3], 255);
}

TEST(PictureDecoder, TakesThePicturesAtTheBounds) {
  for (auto [w, h] : {std::pair{PictureBounds::kMaxSide, 1024}, std::pair{2048, 2048}, std::pair{1, 1}}) {
    const auto picture = DecodePicture(Png(w, h));
    ASSERT_NE(picture, nullptr) << w << "x" << h;
    EXPECT_EQ(picture->width, w);
    EXPECT_EQ(picture->height, h);
  }
}

TEST(PictureDecoder, RefusesWhatIsNotASmallPngOrJpeg) {
  const Bytes png = Png(4, 4);
  const Bytes jpeg = Jpeg(16, 16);
  std::mt19937 random(7);
  Bytes noise(4096);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  Bytes oversize(PictureBounds::kMaxBytes + 1, 0);
  std::copy(png.begin(), png.end(), oversize.begin());
  auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };

  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"GIF", text("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"s)},
      {"BMP", text("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00"s)},
      {"WEBP", text("RIFF\x24\x00\x00\x00WEBPVP8 "s)},
      {"text", text("<html><body>Not found</body></html>")},
      {"random bytes", noise},
      {"PNG magic only", Bytes(png.begin(), png.begin() + 8)},
      {"truncated PNG", Bytes(png.begin(), png.begin() + 40)},
      {"truncated JPEG", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
      {"PNG claiming 100000x100000", WithPngSize(png, 100000, 100000)},
      {"PNG one pixel too wide", WithPngSize(png, PictureBounds::kMaxSide + 1, 1)},
      {"PNG over the pixel count", WithPngSize(png, 2049, 2048)},
      {"PNG claiming 0x4", WithPngSize(png, 0, 4)},
      {"JPEG claiming 60000x60000", WithJpegSize(jpeg, 60000, 60000)},
      {"more bytes than a picture may have", oversize},
  };
  for (const auto& [name, bytes] : cases) EXPECT_EQ(DecodePicture(bytes), nullptr) << name;
}

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Every kind of PNG and JPEG a tool writes (interlaced, palette, grey, 16 bits a channel,
// progressive) passes the check of its compressed data: the check refuses bombs, not pictures.
TEST(PictureDecoder, DecodesEverySeedPictureOfTheFuzzCorpus) {
  int seen = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SHAPEGATE_SOURCE_DIR) + "/fuzz/corpus/picture")) {
    const auto picture = DecodePicture(ReadFile(entry.path()));
    EXPECT_NE(picture, nullptr) << entry.path().filename();
    ++seen;
  }
  EXPECT_GE(seen, 5);
}

// A decode bomb: a few kilobytes on the wire whose image data inflates far past what its
// declared size can hold. It is refused before any decoder runs, after at most its size.
TEST(PictureDecoder, RefusesAPngWhoseDataInflatesPastItsDeclaredSize) {
  EXPECT_NE(DecodePicture(AsBytes(testing_support::CompressedPngBytes(64, 64))), nullptr);
  const std::string bomb = testing_support::CompressedPngBytes(64, 64, 32u << 20);
  EXPECT_LT(bomb.size(), 64u * 1024u);
  EXPECT_EQ(DecodePicture(AsBytes(bomb)), nullptr);
  EXPECT_EQ(DecodePicture(AsBytes(testing_support::CompressedPngBytes(64, 64, 1))), nullptr)
      << "one byte too many is too many";
}

// Decoded pictures held at once stay within the budget; letting one go makes room again.
TEST(PictureDecoder, PicturesHeldAtOnceStayWithinTheBudget) {
  const std::size_t onePicture = 256 * 256 * 4;
  engine::PictureBudget::SetLimit(3 * onePicture);
  const Bytes png = AsBytes(testing_support::CompressedPngBytes(256, 256));
  std::vector<std::shared_ptr<engine::Picture>> held;
  for (int i = 0; i < 3; ++i) held.push_back(DecodePicture(png));
  for (const auto& p : held) EXPECT_NE(p, nullptr);
  EXPECT_EQ(engine::PictureBudget::InUse(), 3 * onePicture);
  EXPECT_EQ(DecodePicture(png), nullptr) << "a fourth does not fit";
  EXPECT_EQ(engine::PictureBudget::InUse(), 3 * onePicture) << "a refused picture takes nothing";
  held.pop_back();
  EXPECT_NE(DecodePicture(png), nullptr) << "room again once one is let go";
  held.clear();
  EXPECT_EQ(engine::PictureBudget::InUse(), 0u);
  engine::PictureBudget::SetLimit(engine::PictureBudget::kDefaultLimit);
}

// Grey, grey with alpha, RGB and RGBA PNGs: each pixel as stored, to RGBA8.
TEST(PictureDecoder, DecodesEveryKindOfPngPixelAsStored) {
  for (int channels = 1; channels <= 4; ++channels) {
    SCOPED_TRACE(channels);
    const auto picture = DecodePicture(PngOf(7, 3, channels));
    ASSERT_NE(picture, nullptr);
    const Bytes pixels = Pixels(7, 3, channels);
    for (int i = 0; i < 7 * 3; ++i) {
      const std::uint8_t* in = &pixels[static_cast<std::size_t>(i * channels)];
      const std::uint8_t* px = &picture->rgba[static_cast<std::size_t>(i * 4)];
      const bool colour = channels >= 3, alpha = channels % 2 == 0;
      const Bytes want = {in[0], colour ? in[1] : in[0], colour ? in[2] : in[0],
                          alpha ? in[channels - 1] : std::uint8_t{255}};
      EXPECT_EQ(Bytes(px, px + 4), want) << "pixel " << i;
    }
  }
}

// Grey and CMYK JPEGs (CMYK as Adobe's programs write it) come out as the colour they hold.
TEST(PictureDecoder, DecodesGreyAndCmykJpegs) {
  const auto cmyk = DecodePicture(JpegOf(16, 8, true));
  ASSERT_NE(cmyk, nullptr);
  const std::uint8_t* px = &cmyk->rgba[(3 * 16 + 7) * 4];
  EXPECT_NEAR(px[0], 30, 6);
  EXPECT_NEAR(px[1], 120, 6);
  EXPECT_NEAR(px[2], 220, 6);
  EXPECT_EQ(px[3], 255);
  const auto grey = DecodePicture(JpegOf(16, 8, false, false, nullptr, true));
  ASSERT_NE(grey, nullptr);
  px = &grey->rgba[(3 * 16 + 7) * 4];
  EXPECT_NEAR(px[0], 30, 6);
  EXPECT_EQ(px[0], px[1]);
  EXPECT_EQ(px[0], px[2]);
  EXPECT_EQ(px[3], 255);
}

// Each scan of a progressive JPEG is a pass over the whole picture: a file of a few kilobytes
// with hundreds of them would hold the decoder for long. A usual progressive file decodes; one
// of 192 scans is refused.
TEST(PictureDecoder, RefusesAProgressiveJpegOfTooManyScans) {
  std::vector<jpeg_scan_info> scans;
  auto scan = [&scans](int ss, int se, int ah, int al) { scans.push_back({1, {0, 0, 0, 0}, ss, se, ah, al}); };
  for (auto [ah, al] : {std::pair{0, 2}, std::pair{2, 1}, std::pair{1, 0}}) {
    scan(0, 0, ah, al);
    for (int k = 1; k < 64; ++k) scan(k, k, ah, al);
  }
  const Bytes many = JpegOf(64, 64, false, true, &scans, true);
  EXPECT_LT(many.size(), 64u * 1024u);
  EXPECT_EQ(DecodePicture(many), nullptr) << scans.size() << " scans";
  const std::vector<jpeg_scan_info> two = {{1, {0, 0, 0, 0}, 0, 0, 0, 0}, {1, {0, 0, 0, 0}, 1, 63, 0, 0}};
  EXPECT_NE(DecodePicture(JpegOf(64, 64, false, true, &two, true)), nullptr) << "DC, then all of AC";
}

// A JPEG whose scan is cut short (its headers whole) is drawn as far as it goes, as a banner
// half downloaded always was.
TEST(PictureDecoder, DrawsAJpegCutShortInItsScanAsFarAsItGoes) {
  const Bytes whole = JpegOf(64, 64, false, true);
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 3 / 4));
  const auto picture = DecodePicture(cut);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->height, 64);
}

}  // namespace
