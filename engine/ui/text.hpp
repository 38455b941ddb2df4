#pragma once
#include <string>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A text label inside its rectangle. Line breaks ('\n') start new lines; long lines wrap.
class Text : public Component {
 public:
  using KindClass = Text;
  static constexpr unsigned kKind = kKindText;
  unsigned KindBits() const override { return kKind; }
  std::string text;
  float fontSize = 48.0f;  // canvas units
  Color color = Color(1, 1, 1, 1);
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool wrap = true;

  // What the trace last wrote for this label (see TraceTextChanges).
  std::string tracedText;
  bool traced = false;
};

// Writes a `text` trace line (name, text) for every label whose text changed since the last
// call, shown or hidden, and for every label seen for the first time with a text; so a trace
// reader can follow every label of the interface. Does nothing while nobody records labels
// (Trace::LabelsWanted).
void TraceTextChanges(const class World& world);

}  // namespace engine
