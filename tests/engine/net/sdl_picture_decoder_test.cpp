/*
 * Feeds encoded pictures to DecodePictureWithSdlImage and checks that good ones come back as RGBA
 * pixels and the others as null. The inputs are written by SDL_image through a temporary file,
 * built or patched byte by byte, or taken from the support helper and the corpus folder. A PNG
 * patched to a false size gets a matching checksum, so a damaged one cannot be the reason it is
 * refused. The last test changes the static picture budget and puts it back.
 */
#include "engine/platform/sdl/sdl_picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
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
using engine::DecodePictureWithSdlImage;
using engine::PictureBounds;
using namespace std::string_literals;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A w x h picture whose pixel (x, y) is (x*40, y*60, 200, 255 - x*10), written by SDL_image.
SDL_Surface* MakeSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    // Rows start pitch bytes apart, which may be more than w * 4, so the address comes from pitch
    // and not from the width.
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      // The casts wrap on wide pictures (x = 7 gives 280, stored as 24); the 5x3 picture compared
      // pixel by pixel stays in range.
      row[x * 4 + 0] = static_cast<std::uint8_t>(x * 40);
      row[x * 4 + 1] = static_cast<std::uint8_t>(y * 60);
      row[x * 4 + 2] = 200;
      row[x * 4 + 3] = static_cast<std::uint8_t>(255 - x * 10);
    }
  }
  return s;
}

Bytes Png(int w, int h) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "p.png";
  SDL_Surface* s = MakeSurface(w, h);
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return ReadFile(path);
}

Bytes Jpeg(int w, int h) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "p.jpg";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 30, 120, 220));
  EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return ReadFile(path);
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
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
  // The header chunk follows the 8-byte signature: length at 8, type at 12, width at 16, height at
  // 20, CRC at 29. The CRC covers the type and 13 data bytes, 17 from offset 12, so it is computed
  // after both sizes are in place.
  PutBe32(&png[16], w);
  PutBe32(&png[20], h);
  PutBe32(&png[29], Crc32(&png[12], 17));
  return png;
}

// The same JPEG with its frame header claiming another size.
Bytes WithJpegSize(Bytes jpeg, int w, int h) {
  // Starts past the two-byte start marker and goes from segment to segment. The bound keeps i + 8,
  // the last byte written, inside the data.
  for (std::size_t i = 2; i + 9 < jpeg.size();) {
    const std::uint8_t marker = jpeg[i + 1];
    const std::size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
    // Baseline and progressive frame headers. Height comes before width, high byte first: 60000 is
    // stored as 0xEA, 0x60.
    if (marker == 0xC0 || marker == 0xC2) {
      jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(h);
      jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(w);
      return jpeg;
    }
    // The length counts its own two bytes but not the two of the marker: a segment of length 16
    // moves i by 18.
    i += 2 + length;
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(SdlPictureDecoder, DecodesPngToRgbaRowsTopToBottomWithoutAnySdlSubsystem) {
  // Holds only while nothing else in the process has left a subsystem running.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  const auto picture = DecodePictureWithSdlImage(Png(5, 3));  // odd width: rows not a multiple of 8 bytes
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

// A 3x1 palette PNG written by hand (SDL_image's writer drops transparency): entries red and
// black, black marked fully transparent in tRNS. Pixels: red, black, red.
Bytes PalettePngWithTransparency() {
  Bytes png(kPngSignature, kPngSignature + 8);
  // Appends one chunk: length, type, data, CRC. The length counts the data alone, while the CRC
  // also covers the four type bytes. Positions are kept as offsets because a resize or insert may
  // move the buffer.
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
  // Adler-32, the checksum that ends a zlib stream, over the uncompressed bytes. For 0 0 1 0, a
  // goes 1 1 2 2 and b goes 1 2 4 6, so the stored value is 0x00060002.
  std::uint32_t a = 1, b = 0;
  for (auto v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // The 4 is the size of raw and 0xFB, 0xFF its complement, low byte first; both have to change
  // with raw.
  Bytes idat = {0x78, 0x01, 0x01, 4, 0, 0xFB, 0xFF};
  idat.insert(idat.end(), raw.begin(), raw.end());
  idat.resize(idat.size() + 4);
  PutBe32(&idat[idat.size() - 4], (b << 16) | a);
  chunk("IDAT", idat);
  chunk("IEND", {});
  return png;
}

TEST(SdlPictureDecoder, DecodesAPalettePngWithTransparency) {
  const auto picture = DecodePictureWithSdlImage(PalettePngWithTransparency());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 1);
  EXPECT_EQ(picture->rgba, (Bytes{250, 10, 20, 255, 0, 0, 0, 0, 250, 10, 20, 255}));
}

TEST(SdlPictureDecoder, DecodesJpeg) {
  const auto picture = DecodePictureWithSdlImage(Jpeg(16, 8));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 16);
  EXPECT_EQ(picture->height, 8);
  ASSERT_EQ(picture->rgba.size(), 16u * 8u * 4u);
  const std::uint8_t* px = &picture->rgba[(3 * 16 + 7) * 4];
  EXPECT_NEAR(px[0], 30, 6);
  EXPECT_NEAR(px[1], 120, 6);
  EXPECT_NEAR(px[2], 220, 6);
  // JPEG carries no alpha, so this is exact where the lossy colours need a tolerance.
  EXPECT_EQ(px[3], 255);
}

TEST(SdlPictureDecoder, TakesThePicturesAtTheBounds) {
  // 2048x2048 is 4194304 pixels and has to be taken; the next test expects 2049x2048 to be
  // refused, so the two pin the pixel limit from both sides.
  for (auto [w, h] : {std::pair{PictureBounds::kMaxSide, 1024}, std::pair{2048, 2048}, std::pair{1, 1}}) {
    const auto picture = DecodePictureWithSdlImage(Png(w, h));
    ASSERT_NE(picture, nullptr) << w << "x" << h;
    EXPECT_EQ(picture->width, w);
    EXPECT_EQ(picture->height, h);
  }
}

TEST(SdlPictureDecoder, RefusesWhatIsNotASmallPngOrJpeg) {
  const Bytes png = Png(4, 4);
  const Bytes jpeg = Jpeg(16, 16);
  std::mt19937 random(7);
  Bytes noise(4096);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  Bytes oversize(PictureBounds::kMaxBytes + 1, 0);
  std::copy(png.begin(), png.end(), oversize.begin());
  // Takes a std::string because some samples hold zero bytes: the s suffix keeps them, while a
  // plain literal would be cut at the first.
  auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };

  // The truncated PNG is cut at 40 bytes: its header chunk ends at 33, so the size is readable but
  // the next chunk is not whole.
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
  for (const auto& [name, bytes] : cases) EXPECT_EQ(DecodePictureWithSdlImage(bytes), nullptr) << name;
}

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Every kind of PNG and JPEG a tool writes (interlaced, palette, grey, 16 bits a channel,
// progressive) passes the check of its compressed data: the check refuses bombs, not pictures.
TEST(SdlPictureDecoder, DecodesEverySeedPictureOfTheFuzzCorpus) {
  int seen = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SHAPEGATE_SOURCE_DIR) + "/fuzz/corpus/picture")) {
    const auto picture = DecodePictureWithSdlImage(ReadFile(entry.path()));
    EXPECT_NE(picture, nullptr) << entry.path().filename();
    ++seen;
  }
  // Without this an empty folder would pass, as the loop would have checked nothing.
  EXPECT_GE(seen, 5);
}

// A decode bomb: a few kilobytes on the wire whose image data inflates far past what its
// declared size can hold. It is refused before any decoder runs, after at most its size.
TEST(SdlPictureDecoder, RefusesAPngWhoseDataInflatesPastItsDeclaredSize) {
  EXPECT_NE(DecodePictureWithSdlImage(AsBytes(testing_support::CompressedPngBytes(64, 64))), nullptr);
  const std::string bomb = testing_support::CompressedPngBytes(64, 64, 32u << 20);
  EXPECT_LT(bomb.size(), 64u * 1024u);
  EXPECT_EQ(DecodePictureWithSdlImage(AsBytes(bomb)), nullptr);
  EXPECT_EQ(DecodePictureWithSdlImage(AsBytes(testing_support::CompressedPngBytes(64, 64, 1))), nullptr)
      << "one byte too many is too many";
}

// Decoded pictures held at once stay within the budget; letting one go makes room again.
TEST(SdlPictureDecoder, PicturesHeldAtOnceStayWithinTheBudget) {
  const std::size_t onePicture = 256 * 256 * 4;
  // Room for exactly three: 256 * 256 * 4 is 262144 bytes each, 786432 together. The limit
  // outlives the test, hence the reset at the end.
  engine::PictureBudget::SetLimit(3 * onePicture);
  const Bytes png = AsBytes(testing_support::CompressedPngBytes(256, 256));
  std::vector<std::shared_ptr<engine::Picture>> held;
  for (int i = 0; i < 3; ++i) held.push_back(DecodePictureWithSdlImage(png));
  for (const auto& p : held) EXPECT_NE(p, nullptr);
  EXPECT_EQ(engine::PictureBudget::InUse(), 3 * onePicture);
  EXPECT_EQ(DecodePictureWithSdlImage(png), nullptr) << "a fourth does not fit";
  EXPECT_EQ(engine::PictureBudget::InUse(), 3 * onePicture) << "a refused picture takes nothing";
  held.pop_back();
  // The picture decoded here is a temporary, released at the end of the statement, so two remain
  // held until clear.
  EXPECT_NE(DecodePictureWithSdlImage(png), nullptr) << "room again once one is let go";
  held.clear();
  EXPECT_EQ(engine::PictureBudget::InUse(), 0u);
  engine::PictureBudget::SetLimit(engine::PictureBudget::kDefaultLimit);
}

}  // namespace
