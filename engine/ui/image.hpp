#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/picture_budget.hpp"

namespace engine {

// Decoded RGBA8 pixels, rows top to bottom; uploaded by the drawing backend keyed by id.
struct Picture {
  Picture();
  std::uint64_t id;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // A downloaded picture's part of the picture budget, held as long as the pixels are.
  PictureBudget::Share budget;
};

enum class ImageShape { Rect, RoundedRect, Circle };

// A coloured rectangle, optionally showing a picture (tinted by the colour).
class Image : public Component {
 public:
  using KindClass = Image;
  static constexpr unsigned kKind = kKindImage;
  unsigned KindBits() const override { return kKind; }
  Color color = Color(1, 1, 1, 1);
  std::shared_ptr<const Picture> sprite;
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 24.0f;  // canvas units, for rounded rectangles
  bool preserveAspect = false;
  // Presses land on it (and go to the button it belongs to) instead of what lies beneath.
  bool raycastTarget = true;
};

}  // namespace engine
