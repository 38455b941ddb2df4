#pragma once
#include <array>
#include <cstddef>

#include "engine/math/types.hpp"

// The game scene's colours. They were picked together so that the figure, the gate panels
// (and thereby their openings) and the road stay apart from one another on every background
// colour the player can choose: light cool pastel road blocks on rich mid-to-dark
// backgrounds, warm saturated gate panels kept off the background's own hue, a white figure,
// and a cream glow for a passed gate.
namespace game::palettes {

using engine::Color;

// Background colour per ColorType (Default, Black, Purple, Pink, Green, Yellow, Blue).
inline constexpr std::array<Color, 7> BackgroundColors = {
    Color::Hex(0x23304A), Color::Hex(0x121217), Color::Hex(0x4B2C80), Color::Hex(0xD9588F),
    Color::Hex(0x186641), Color::Hex(0xE8A91E), Color::Hex(0x2766D0),
};

// Road colour per colour step of a run; each step is clearly another colour, and none comes
// near the figure's white or a passed gate's cream.
inline constexpr std::array<Color, 8> RoadColors = {
    Color::Hex(0x7FDDD3), Color::Hex(0xC6B5FF), Color::Hex(0x8FD3F7), Color::Hex(0xE6C4F2),
    Color::Hex(0x9EE6D2), Color::Hex(0xA9C8FF), Color::Hex(0xF4B8D2), Color::Hex(0xB8A6F5),
};

// Gate panel colours, drawn at random for each new gate. Coral red, tangerine and hot pink
// on most backgrounds; the pink and the yellow background would swallow some of those, so
// they get deeper ones.
using GateColors = std::array<Color, 3>;
inline constexpr GateColors ShapeColors = {Color::Hex(0xFF4757), Color::Hex(0xFF7F2A), Color::Hex(0xFF3D9A)};
inline constexpr GateColors ShapeColorsOnPink = {Color::Hex(0xFF7F2A), Color::Hex(0xD63031), Color::Hex(0x341F97)};
inline constexpr GateColors ShapeColorsOnYellow = {Color::Hex(0xD63031), Color::Hex(0xC2185B), Color::Hex(0x341F97)};

inline constexpr int kPinkBackground = 3;
inline constexpr int kYellowBackground = 5;

// The background for a stored colour choice; one outside the list is the default.
constexpr std::size_t BackgroundIndex(int colorType) {
  return colorType >= 0 && colorType < static_cast<int>(BackgroundColors.size()) ? static_cast<std::size_t>(colorType)
                                                                                 : 0;
}
constexpr const GateColors& ShapeColorsFor(int colorType) {
  const auto i = static_cast<int>(BackgroundIndex(colorType));
  return i == kPinkBackground ? ShapeColorsOnPink : i == kYellowBackground ? ShapeColorsOnYellow : ShapeColors;
}

// The three shapes wherever the interface draws them (loading, help, the menu's help panel, the
// hint before a run), by SHAPE: a rose sphere, a gold triangle, a teal rectangle.
inline constexpr std::array<Color, 3> ShapeIconColors = {Color::Hex(0xFF5E7E), Color::Hex(0xFFC940),
                                                         Color::Hex(0x41D3BD)};

inline constexpr Color GoodShapeColor = Color::Hex(0xFFF6C2);  // a passed gate glows cream
inline constexpr Color PlayerColor = Color::Hex(0xFFFFFF);
inline constexpr Color ShadowColor = Color(0.0f, 0.0f, 0.0f, 0.26f);

}  // namespace game::palettes
