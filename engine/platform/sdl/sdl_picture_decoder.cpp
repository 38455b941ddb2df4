#include "engine/platform/sdl/sdl_picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/sdl/png_data_check.hpp"
#include "engine/ui/image.hpp"

namespace engine {
namespace {

enum class Format { Unknown, Png, Jpeg };

constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Format Sniff(std::span<const std::uint8_t> b) {
  if (b.size() >= 8 && std::memcmp(b.data(), kPngMagic, 8) == 0) return Format::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::Jpeg;
  return Format::Unknown;
}

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
int Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

struct Size {
  long long width = 0, height = 0;
};

// The IHDR chunk must come first, so its size is known before anything is inflated.
bool PngSize(std::span<const std::uint8_t> b, Size& size) {
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
  size = {Be32(b.data() + 16), Be32(b.data() + 20)};
  return true;
}

// Walks the marker segments up to the frame header (SOFn); it precedes the scan data.
bool JpegSize(std::span<const std::uint8_t> b, Size& size) {
  std::size_t i = 2;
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
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size() || length < 7) return false;
      size = {Be16(&b[i + 7]), Be16(&b[i + 5])};
      return true;
    }
    i += 2 + static_cast<std::size_t>(length);
  }
  return false;
}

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

// SDL keeps a thread's error text (set by every failed decode) in storage of that thread, and
// frees it only for threads it started itself. Decodes run on the game's own worker threads,
// so each such thread gives it back as it ends.
void ReleaseSdlThreadStorageAtThreadExit() {
  thread_local struct Releaser {
    ~Releaser() { SDL_TLSCleanup(); }
  } releaser;
  static_cast<void>(&releaser);
}

void InitImageOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) Log::Warning(std::string("SDL_image: ") + IMG_GetError());
  });
}

// RGBA8 rows, tightly packed. Straight into the picture's own memory where the format allows;
// palettes and colour keys (transparency) go through SDL's own conversion, which knows them.
std::optional<std::vector<std::uint8_t>> ToRgba(SDL_Surface* loaded) {
  const std::size_t row = static_cast<std::size_t>(loaded->w) * 4;
  std::vector<std::uint8_t> out(row * static_cast<std::size_t>(loaded->h));
  if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded)) {
    if (SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.data(), static_cast<int>(row)) != 0)
      return std::nullopt;
    return out;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return std::nullopt;
  SDL_LockSurface(rgba);
  // Rows may be padded: copy them one by one.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

std::shared_ptr<Picture> DecodePictureWithSdlImage(std::span<const std::uint8_t> bytes) {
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

  // One decode at a time: the decoder's own copies of a picture then never add up.
  static std::mutex decoding;
  std::lock_guard<std::mutex> lock(decoding);
  ReleaseSdlThreadStorageAtThreadExit();
  InitImageOnce();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return Refuse(std::string("SDL: ") + SDL_GetError());
  // The format's own loader: the auto-detecting one would also take GIF, BMP, TGA and more.
  SDL_Surface* loaded = format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!loaded) return Refuse(std::string("could not decode: ") + IMG_GetError());

  std::shared_ptr<Picture> picture;
  if (loaded->w != declared.width || loaded->h != declared.height) {
    Refuse("decoded to a size other than the declared one");
  } else if (auto rgba = ToRgba(loaded)) {
    picture = std::make_shared<Picture>();
    picture->width = loaded->w;
    picture->height = loaded->h;
    picture->rgba = std::move(*rgba);
    picture->budget = std::move(share);
  } else {
    Refuse(std::string("could not convert: ") + SDL_GetError());
  }
  SDL_FreeSurface(loaded);
  return picture;
}

}  // namespace engine
