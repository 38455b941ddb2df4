#pragma once
#include <optional>
#include <string_view>

#include "core/game_types.hpp"
#include "engine/math/types.hpp"

namespace engine {
class Button;
struct InputState;
class World;
}  // namespace engine

namespace game::menu_driver {

// Pressing the menus' buttons from outside, the way a player's pointer does: the autoplay bot,
// the headless runner's `press NAME` and the tests all go through here, so none of them needs
// to know how the menus are laid out.

// The button of that object name that a press would reach now (shown, not fading, not
// covered), with the display point to press; none when there is no such button.
struct Target {
  engine::Button* button = nullptr;
  engine::Vec2 point{0.0f};
};
std::optional<Target> FindPressable(engine::World& world, std::string_view name);

// A pointer press at `at`: the mouse's primary button, or a touch on a mobile platform.
void PointerDown(engine::InputState& in, engine::Vec2 at, bool mobile);
void PointerUp(engine::InputState& in, engine::Vec2 at, bool mobile);
// The pointer held down and moved to `at` (a drag).
void PointerMove(engine::InputState& in, engine::Vec2 at, bool mobile);

// A slider of that object name that a press would reach now: the display points of its track
// at `fromShare` and `toShare` (0 its left end, 1 its right end), for a drag from one to the
// other; none when there is no such slider.
struct SlideTarget {
  engine::Vec2 from{0.0f}, to{0.0f};
};
std::optional<SlideTarget> FindSlide(engine::World& world, std::string_view name, float toShare);

// The main-menu button that starts a run of this difficulty.
const char* StartButtonFor(Difficulties difficulty);

}  // namespace game::menu_driver
