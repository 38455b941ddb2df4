#pragma once

namespace game {

// The shape of a gate's opening and of the figure's current form. Stored as these integers.
enum class SHAPE : int { SPHERE = 0, TRIANGLE = 1, RECTANGLE = 2 };

// "SPHERE", "TRIANGLE", "RECTANGLE" (the trace writes these); "?" for any other value.
inline const char* ShapeName(SHAPE shape) {
  switch (shape) {
    case SHAPE::SPHERE: return "SPHERE";
    case SHAPE::TRIANGLE: return "TRIANGLE";
    case SHAPE::RECTANGLE: return "RECTANGLE";
  }
  return "?";
}

}  // namespace game
