#include "engine/platform/window_placement.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {
namespace {

// A saved file is a handful of numbers; anything much bigger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 4096;
constexpr int kMinSide = 160;
constexpr int kMaxSide = 16384;
// Desktops span a few screens; a place far beyond is not one the game saved (and adding a size
// to it must not overflow).
constexpr long long kMaxPlace = 1 << 20;

// The band along the window's top edge where the title bar is: the part a player must be able
// to reach to move the window.
constexpr int kTitleBand = 32;

long long TitleOverlap(const ScreenRect& d, const WindowPlacement& p) {
  const long long w = std::min(d.x + d.w, p.x + p.width) - std::max(d.x, p.x);
  const long long h = std::min(d.y + d.h, p.y + kTitleBand) - std::max(d.y, p.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

FittedPlacement FitToDisplays(WindowPlacement wanted, std::span<const ScreenRect> displays) {
  FittedPlacement out{wanted, 0};
  if (displays.empty()) return out;
  WindowPlacement& p = out.placement;
  if (p.hasPosition) {
    long long best = 0;
    for (std::size_t i = 0; i < displays.size(); ++i)
      if (const long long overlap = TitleOverlap(displays[i], p); overlap > best) {
        best = overlap;
        out.display = static_cast<int>(i);
      }
    if (best == 0) p.hasPosition = false;
  }
  const ScreenRect& d = displays[static_cast<std::size_t>(out.display)];
  if (d.w <= 0 || d.h <= 0) return out;
  const double fit = std::min({1.0, static_cast<double>(d.w) / p.width, static_cast<double>(d.h) / p.height});
  p.width = std::max(1, static_cast<int>(std::floor(p.width * fit)));
  p.height = std::max(1, static_cast<int>(std::floor(p.height * fit)));
  if (p.hasPosition) {
    p.x = std::clamp(p.x, d.x, d.x + d.w - p.width);
    p.y = std::clamp(p.y, d.y, d.y + d.h - p.height);
  }
  return out;
}

std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  // A whole number in [low, high], read whole: never cut down to an int.
  enum class Read { Missing, Bad, Fine };
  const auto number = [&](const char* key, int& out, long long low, long long high) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return Read::Missing;
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) return Read::Bad;
    const long long v = it->get<long long>();
    if (v < low || v > high) return Read::Bad;
    out = static_cast<int>(v);
    return Read::Fine;
  };
  WindowPlacement p;
  if (number("width", p.width, kMinSide, kMaxSide) != Read::Fine ||
      number("height", p.height, kMinSide, kMaxSide) != Read::Fine)
    return std::nullopt;
  const Read x = number("x", p.x, -kMaxPlace, kMaxPlace);
  const Read y = number("y", p.y, -kMaxPlace, kMaxPlace);
  if (x == Read::Bad || y == Read::Bad) return std::nullopt;
  p.hasPosition = x == Read::Fine && y == Read::Fine;
  const auto fullscreen = j.find("fullscreen");
  p.fullscreen = fullscreen != j.end() && fullscreen->is_boolean() && fullscreen->get<bool>();
  return p;
}

bool SaveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement) {
  nlohmann::json j{{"width", placement.width}, {"height", placement.height}, {"fullscreen", placement.fullscreen}};
  if (placement.hasPosition) {
    j["x"] = placement.x;
    j["y"] = placement.y;
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A fresh file of its own (never one planted there, nor a link to elsewhere), then renamed
  // over the old one in one step.
  std::string temporary = file.string() + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const std::string text = j.dump() + '\n';
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (close(fd) == 0 && written) {
    std::filesystem::rename(temporary, file, ec);
    if (!ec) return true;
  }
  std::filesystem::remove(temporary, ec);
  return false;
}

}  // namespace engine
