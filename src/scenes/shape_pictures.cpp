#include "scenes/shape_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.hpp"

namespace game {
namespace {

// An upward triangle filling the picture's width, its edges smoothed over about one pixel.
std::shared_ptr<const engine::Picture> MakeTriangle(int side) {
  auto p = std::make_shared<engine::Picture>();
  p->width = side;
  p->height = side;
  p->rgba.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
  const float s = static_cast<float>(side);
  const float margin = s * 0.04f;
  // Apex at the top middle, base along the bottom; rows run top to bottom.
  const float ax = s * 0.5f, ay = margin, bx = margin, by = s - margin * 2.0f, cx = s - margin, cy = by;
  auto edge = [](float x0, float y0, float x1, float y1, float x, float y) {
    // Signed distance to the line through the two points, positive on the inner side for
    // the order apex, bottom-left, bottom-right (rows run downwards).
    const float dx = x1 - x0, dy = y1 - y0;
    return ((x - x0) * dy - (y - y0) * dx) / std::sqrt(dx * dx + dy * dy);
  };
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float d =
          std::min({edge(ax, ay, bx, by, px, py), edge(bx, by, cx, cy, px, py), edge(cx, cy, ax, ay, px, py)});
      const float coverage = std::clamp(d + 0.5f, 0.0f, 1.0f);
      std::uint8_t* out =
          &p->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4];
      out[0] = out[1] = out[2] = 255;
      out[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  return p;
}

// A tap: a dot with a ring around it and a fainter ring further out, as a touch leaves ripples.
std::shared_ptr<const engine::Picture> MakeTap(int side) {
  auto p = std::make_shared<engine::Picture>();
  p->width = side;
  p->height = side;
  p->rgba.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
  const float s = static_cast<float>(side), c = s * 0.5f;
  // Coverage of a band from radius r0 to r1 (in pixels) at distance d, smoothed over a pixel.
  auto band = [](float d, float r0, float r1) {
    return std::clamp(d - r0 + 0.5f, 0.0f, 1.0f) * std::clamp(r1 - d + 0.5f, 0.0f, 1.0f);
  };
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float coverage =
          std::max({band(d, -1.0f, s * 0.20f), band(d, s * 0.31f, s * 0.38f), 0.45f * band(d, s * 0.44f, s * 0.49f)});
      std::uint8_t* out =
          &p->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)) * 4];
      out[0] = out[1] = out[2] = 255;
      out[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  return p;
}

}  // namespace

std::shared_ptr<const engine::Picture> TapPicture() {
  static const std::shared_ptr<const engine::Picture> tap = MakeTap(256);
  return tap;
}

std::shared_ptr<const engine::Picture> TrianglePicture() {
  static const std::shared_ptr<const engine::Picture> triangle = MakeTriangle(256);
  return triangle;
}

}  // namespace game
