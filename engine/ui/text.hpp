#pragma once
#include <string>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A pad's face buttons drawn as badges inside a label's text: a filled disc with the button's
// letter, or its symbol, cut out of it (the font has none of these). Each is one character of
// the Private Use Area, so a label holds them like any other text and they are measured and
// drawn in line with it.
namespace badge {
inline constexpr const char* A = "\uE000";
inline constexpr const char* B = "\uE001";
inline constexpr const char* X = "\uE002";
inline constexpr const char* Y = "\uE003";
inline constexpr const char* Cross = "\uE010";
inline constexpr const char* Circle = "\uE011";
inline constexpr const char* Square = "\uE012";
inline constexpr const char* Triangle = "\uE013";
}  // namespace badge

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

  // Follows the player's text size (SetTextScale) up to this size; a label already as large
  // keeps its size. A tight row sets it lower.
  static constexpr float kLargeText = 72.0f;
  float largestScaled = kLargeText;

  // The size the label is drawn at, in canvas units: fontSize times the text scale, held to
  // largestScaled.
  float ShownFontSize() const {
    if (textScale_ == 1.0f || fontSize >= largestScaled) return fontSize;
    const float grown = fontSize * textScale_;
    return grown < largestScaled ? grown : largestScaled;
  }
  // The player's text size for every label (1 as made; 1.25, 1.5 larger).
  static void SetTextScale(float scale) { textScale_ = scale > 0.0f ? scale : 1.0f; }
  static float TextScale() { return textScale_; }

  // What the trace last wrote for this label (see TraceTextChanges).
  std::string tracedText;
  bool traced = false;

 private:
  static inline float textScale_ = 1.0f;
};

// Writes a `text` trace line (name, text) for every label whose text changed since the last
// call, shown or hidden, and for every label seen for the first time with a text; so a trace
// reader can follow every label of the interface. Does nothing while nobody records labels
// (Trace::LabelsWanted).
void TraceTextChanges(const class World& world);

}  // namespace engine
