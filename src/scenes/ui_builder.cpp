/*
 * Creates interface objects in the world and sets up their components. Element and Stretched make
 * a placed object, while Fill and Label put a picture or a text on an existing one. FocusRing and
 * RoundButton are put together from these four. The order of creation matters in RoundButton: the
 * ring has to come before the body that covers its middle.
 */
#include "scenes/ui_builder.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_outline.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game::ui {

namespace {
// The focus ring's dark edge (canvas units).
constexpr float kFocusEdgeWidth = 5.0f;
constexpr engine::Color kFocusEdge = engine::Color::Hex(0x0B0E1C);
}  // namespace

engine::GameObject& Element(engine::World& world, std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot) {
  auto& o = world.CreateObject(std::move(name), parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchor = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.size = size;
  return o;
}

engine::GameObject& Stretched(engine::World& world, std::string name, engine::GameObject* parent, engine::Vec2 grow) {
  auto& o = world.CreateObject(std::move(name), parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  // With stretch on, size is the amount added to the parent's size, not a size of its own.
  rt.stretch = true;
  rt.size = grow;
  return o;
}

// Returns the new image so that a caller can go on setting it, as FocusRing does to turn off
// raycastTarget.
engine::Image& Fill(engine::GameObject& object, engine::Color color, engine::ImageShape shape, float cornerRadius) {
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  image.shape = shape;
  image.cornerRadius = cornerRadius;
  return image;
}

engine::Text& Label(engine::GameObject& object, std::string text, float fontSize, engine::Color color, bool bold,
                    engine::TextAlign align) {
  auto& label = object.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.align = align;
  return label;
}

engine::GameObject& FocusRing(engine::World& world, const std::string& name, engine::GameObject& holder,
                              engine::ImageShape shape, float radius, engine::Color color, float reach) {
  // Growth is shared by both sides, hence twice the reach: the default 18 makes the ring 36 wider
  // and higher than its holder. The corner radius grows by the reach once, so a radius of 50
  // becomes 68 and the curves stay parallel. The band inside is 5 smaller on each side, with a
  // radius of 63.
  auto& ring = Stretched(world, name, &holder, engine::Vec2(2.0f * reach));
  Fill(ring, kFocusEdge, shape, radius + reach).raycastTarget = false;
  auto& band = Stretched(world, name + "Band", &ring, engine::Vec2(-2.0f * kFocusEdgeWidth));
  Fill(band, color, shape, radius + reach - kFocusEdgeWidth).raycastTarget = false;
  // The band is a child of the ring, so this one switch hides both.
  ring.SetActive(false);
  return ring;
}

engine::Button& RoundButton(engine::World& world, std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size, const std::string& label, engine::Color color,
                            engine::Color labelColor, engine::Color outlineColor) {
  // Half the shorter side gives fully round ends: a 400 by 100 button gets a radius of 50.
  const float radius = std::min(size.x, size.y) * 0.5f;
  // The holder only carries the placement. Ring and body are siblings in it, so the ring can reach
  // beyond the body and be switched on and off without it.
  auto& holder = Element(world, name + "Holder", parent, anchor, position, size);
  auto& outline = FocusRing(world, name + "Focus", holder, engine::ImageShape::RoundedRect, radius, outlineColor);
  auto& body = Stretched(world, name, &holder);
  Fill(body, color, engine::ImageShape::RoundedRect, radius);
  auto& button = body.AddComponent<engine::Button>();
  // Tints over the button's own colour.
  button.colors.normalColor = engine::Color(1, 1, 1, 1);
  button.colors.highlightedColor = engine::Color(1.08f, 1.08f, 1.08f, 1);
  button.colors.selectedColor = engine::Color(1.08f, 1.08f, 1.08f, 1);
  button.colors.pressedColor = engine::Color(0.8f, 0.8f, 0.8f, 1);
  button.colors.disabledColor = engine::Color(0.6f, 0.6f, 0.6f, 0.6f);
  body.AddComponent<engine::FocusOutline>().outline = &outline;

  // The caption keeps clear of the rounded ends, so a long one never touches the edge.
  auto& text = Stretched(world, name + "Label", &body, engine::Vec2(-radius * 0.25f, 0.0f));
  // The font size follows the height up to a cap of 64: a height of 100 gives 42, and from about
  // 153 on the cap holds.
  Label(text, label, std::min(64.0f, size.y * 0.42f), labelColor, true);
  return button;
}

}  // namespace game::ui
