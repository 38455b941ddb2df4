#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::ScaleFor(Vec2 display) const {
  if (display.x <= 0 || display.y <= 0) return 1.0f;
  // Logarithmic blend, as interface toolkits do, so portrait and landscape both read well.
  const float lw = std::log2(display.x / referenceResolution.x);
  const float lh = std::log2(display.y / referenceResolution.y);
  float scale = std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
  const Vec2 least = IsWideDisplay(display) ? minimumWide : minimumUpright;
  if (least.x > 0.0f) scale = std::min(scale, display.x / least.x);
  if (least.y > 0.0f) scale = std::min(scale, display.y / least.y);
  return scale;
}

}  // namespace engine
