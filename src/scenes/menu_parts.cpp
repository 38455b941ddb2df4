#include "scenes/menu_parts.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

using namespace menu_style;

engine::GameObject& Placed(engine::World& world, const std::string& name, engine::GameObject* parent, Place portrait,
                           Place landscape) {
  auto& o = world.CreateObject(name, parent);
  o.AddComponent<engine::RectTransform>();
  auto& placement = o.AddComponent<engine::OrientationPlacement>();
  placement.portrait = portrait;
  placement.landscape = landscape;
  return o;
}

engine::GameObject& Fixed(engine::World& world, const std::string& name, engine::GameObject* parent, Place place) {
  auto& o = ui::Element(world, name, parent, place.anchor, place.position, place.size, place.pivot);
  return o;
}

engine::Button& MenuButton(engine::World& world, const std::string& name, engine::GameObject* parent, Place portrait,
                           Place landscape, const std::string& caption, const char* handler,
                           std::function<void()> onClick, engine::Color color, engine::Color ink, float fontSize) {
  engine::Button& button = ui::RoundButton(world, name, parent, portrait.anchor, portrait.position, portrait.size,
                                           caption, color, ink, kFocus);
  button.handlerName = handler;
  button.onClick = std::move(onClick);
  if (fontSize > 0.0f)
    if (auto* text = button.gameObject().GetComponentInChildren<engine::Text>()) text->fontSize = fontSize;
  engine::GameObject* holder = button.gameObject().parent();
  auto& placement = holder->AddComponent<engine::OrientationPlacement>();
  placement.portrait = portrait;
  placement.landscape = landscape;
  return button;
}

Overlay MakeOverlay(engine::World& world, engine::GameObject* canvas, const std::string& name, const std::string& title,
                    engine::Vec2 cardSize) {
  auto& screen = ui::Stretched(world, name, canvas);
  ui::Fill(screen, kShade);
  auto& card = ui::Element(world, name + "Card", &screen, engine::Vec2(0.5f), engine::Vec2(0.0f), cardSize);
  ui::Fill(card, kCard, engine::ImageShape::RoundedRect, 48.0f);
  auto& heading = ui::Element(world, name + "Title", &card, engine::Vec2(0.5f, 1.0f), engine::Vec2(0, -85),
                              engine::Vec2(cardSize.x - 80, 100));
  ui::Label(heading, title, 60.0f, kCardTitle, true);
  screen.SetActive(false);
  return {&screen, &card};
}

engine::Button& CardButton(engine::World& world, const std::string& name, engine::GameObject* card, float y,
                           engine::Vec2 size, const std::string& caption, const char* handler,
                           std::function<void()> onClick) {
  const Place p{engine::Vec2(0.5f, 1.0f), engine::Vec2(0.5f), engine::Vec2(0.0f, y), size};
  return MenuButton(world, name, card, p, p, caption, handler, std::move(onClick), kCardButton, kInk);
}

}  // namespace game
