#pragma once
#include <array>

#include "engine/math/types.hpp"

// The game scene's colours. They were picked together so that the figure, the gate panels
// (and thereby their openings) and the road stay apart from one another on every background
// colour the player can choose: cool pastel road blocks, warm saturated gate panels, a white
// figure, and a cream glow for a passed gate.
namespace game::palettes {

using engine::Color;

// Background colour per ColorType (Default, Black, Purple, Pink, Green, Yellow, Blue).
inline constexpr std::array<Color, 7> BackgroundColors = {
    Color::Hex(0x23304A), Color::Hex(0x0E0E12), Color::Hex(0x4A2A7A), Color::Hex(0xF2A0C0),
    Color::Hex(0x2E8B57), Color::Hex(0xF6D55C), Color::Hex(0x2F80ED),
};

// Road colour per colour step of a run; each step is clearly another colour.
inline constexpr std::array<Color, 8> RoadColors = {
    Color::Hex(0x6FD6CC), Color::Hex(0x94DB7A), Color::Hex(0xC2E06A), Color::Hex(0xA594F0),
    Color::Hex(0x7CC3F5), Color::Hex(0x5FD3A0), Color::Hex(0x9FC4FF), Color::Hex(0xB9A8F8),
};

// Gate panel colours, drawn at random for each new gate.
inline constexpr std::array<Color, 3> ShapeColors = {
    Color::Hex(0xFF4F5E),  // coral red
    Color::Hex(0xFF8C42),  // tangerine
    Color::Hex(0xE84393),  // magenta
};

inline constexpr Color GoodShapeColor = Color::Hex(0xFFF3B0);  // a passed gate glows cream
inline constexpr Color PlayerColor = Color::Hex(0xFFFFFF);
inline constexpr Color ShadowColor = Color(0.0f, 0.0f, 0.0f, 0.26f);

}  // namespace game::palettes
