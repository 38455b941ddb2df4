#include "engine/ui/canvas.hpp"

#include <cmath>

namespace engine {

float Canvas::ScaleFor(Vec2 display) const {
  if (display.x <= 0 || display.y <= 0) return 1.0f;
  // Logarithmic blend, as interface toolkits do, so portrait and landscape both read well.
  const float lw = std::log2(display.x / referenceResolution.x);
  const float lh = std::log2(display.y / referenceResolution.y);
  return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

}  // namespace engine
