#pragma once
#include <string>

#include "engine/math/types.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class World;
}  // namespace engine

namespace game::ui {

// Small helpers for laying out interface elements in scene builders, in canvas units.
engine::GameObject& Element(engine::World& world, std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot = engine::Vec2(0.5f));
// Fills the parent, grown by `grow` canvas units in each dimension (negative shrinks).
engine::GameObject& Stretched(engine::World& world, std::string name, engine::GameObject* parent,
                              engine::Vec2 grow = engine::Vec2(0.0f));
engine::Image& Fill(engine::GameObject& object, engine::Color color,
                    engine::ImageShape shape = engine::ImageShape::Rect, float cornerRadius = 0.0f);
engine::Text& Label(engine::GameObject& object, std::string text, float fontSize, engine::Color color,
                    bool bold = false, engine::TextAlign align = engine::TextAlign::Center);

// The focus ring around an element of `holder` (drawn first, so the element covers its middle):
// a broad band of `color` edged in a dark line, so it stands out on every background, light or
// dark, reaching `reach` canvas units beyond the element. Hidden; a FocusOutline shows it.
engine::GameObject& FocusRing(engine::World& world, const std::string& name, engine::GameObject& holder,
                              engine::ImageShape shape, float radius, engine::Color color, float reach = 18.0f);

// A rounded button with a centred label and a focus outline drawn around it while it has the
// input focus. The returned button sits on the object named `name`; its colours tint `color`.
engine::Button& RoundButton(engine::World& world, std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size, const std::string& label, engine::Color color,
                            engine::Color labelColor, engine::Color outlineColor);

}  // namespace game::ui
