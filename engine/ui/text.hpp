#pragma once
#include <string>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A text label inside its rectangle. Line breaks ('\n') start new lines; long lines wrap.
class Text : public Component {
 public:
  std::string text;
  float fontSize = 48.0f;  // canvas units
  Color color = Color(1, 1, 1, 1);
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool wrap = true;
};

}  // namespace engine
