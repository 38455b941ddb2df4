// The controls screen: a row per action with its keys and buttons, what the last press did,
// reset and close. It opens from the settings screen in its place.
#include "core/controls.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"
#include "ui/captions.hpp"
#include "ui/controls_screen.hpp"
#include "ui/ui_controller.hpp"
#include "util/captions.hpp"

namespace game {

using namespace menu_style;
using engine::Vec2;

namespace {

constexpr Vec2 kCardSize(960, 1040);
constexpr float kRowsTop = -175.0f, kRowStep = 84.0f, kRowHeight = 76.0f, kRowWidth = 900.0f, kCaptionWidth = 330.0f;

engine::Text& CardLine(engine::World& world, const std::string& name, engine::GameObject* card, float y, float height,
                       float fontSize, engine::Color color) {
  return ui::Label(ui::Element(world, name, card, Vec2(0.5f, 1.0f), Vec2(0, y), Vec2(kRowWidth, height)), "", fontSize,
                   color);
}

}  // namespace

void BuildControls(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  const Overlay o =
      MakeOverlay(world, &canvas, "ControlsScreen", std::string(captions::Text("controls.title")), kCardSize);
  if (auto* title = o.card->GetComponentInChildren<engine::Text>()) {
    MarkCaption(*title, "controls.title");
    title->largestScaled = title->fontSize;
  }
  auto& panel = o.screen->AddComponent<ControlsPanel>();
  ui.controlsPanel = &panel;

  // One row an action: its name on the left, its keys and buttons on the right.
  std::size_t i = 0;
  for (const ControlAction& a : ControlActions()) {
    const float y = kRowsTop - kRowStep * static_cast<float>(i);
    const Place p = OnCard(y, Vec2(kRowWidth, kRowHeight));
    const std::string name = std::string("ControlsRow") + a.name;
    engine::Button& row = MenuButton(
        world, name, o.card, p, p, "", "OnClickControlsRow", [&panel, i] { panel.Listen(i); }, kCardButton, kInk);
    auto& caption = ui::Element(world, name + "Action", &row.gameObject(), Vec2(0.0f, 0.5f), Vec2(34, 0),
                                Vec2(kCaptionWidth, kRowHeight - 8), Vec2(0.0f, 0.5f));
    auto& label = ui::Label(caption, "", 28.0f, kInk, true, engine::TextAlign::Left);
    label.largestScaled = 28.0f;  // the rows are tight: their captions keep their size
    MarkCaption(label, ControlCaptionKey(a.action));
    auto& keys = ui::Element(world, name + "Bindings", &row.gameObject(), Vec2(1.0f, 0.5f), Vec2(-34, 0),
                             Vec2(kRowWidth - kCaptionWidth - 90, kRowHeight - 6), Vec2(1.0f, 0.5f));
    // Not bold: the pad's circled letters are in the regular face only.
    engine::Text& bindings = ui::Label(keys, "", 26.0f, kInk, false, engine::TextAlign::Right);
    bindings.largestScaled = 26.0f;  // two lines of them fill the row
    panel.rows.push_back({a.action, &row, &bindings});
    ui.InsideButtonsToChange.push_back(&row);
    ++i;
  }
  const float below = kRowsTop - kRowStep * static_cast<float>(i - 1) - kRowHeight * 0.5f;
  panel.status = &CardLine(world, "ControlsStatus", o.card, below - 44, 80, 28.0f, kCardTitle);
  panel.status->largestScaled = 30.0f;
  engine::Text& fixed = CardLine(world, "ControlsFixed", o.card, below - 110, 44, 24.0f, kCardText);
  fixed.largestScaled = 26.0f;
  MarkCaption(fixed, "controls.fixed");

  static const std::vector<ButtonRow> kButtons = [] {
    const float y = -(kCardSize.y - 66);
    ButtonRow reset{SG_BUTTON(ControlsReset, OnClickControlsReset), CaptionKey::None, OnCard(y, Vec2(440, 92)),
                    OnCard(y, Vec2(440, 92))};
    reset.portrait.position.x = reset.landscape.position.x = -220;
    ButtonRow close{SG_BUTTON(ControlsClose, OnClickControlsClose), CaptionKey::Close, OnCard(y, Vec2(380, 92)),
                    OnCard(y, Vec2(380, 92))};
    close.portrait.position.x = close.landscape.position.x = 230;
    return std::vector<ButtonRow>{reset, close};
  }();
  for (const ButtonRow& r : kButtons) {
    engine::Button& b = BuildButton(world, o.card, r, ui, true);
    ui.InsideButtonsToChange.push_back(&b);
    auto* text = b.gameObject().GetComponentInChildren<engine::Text>();
    if (!text) continue;
    if (r.caption == CaptionKey::None) {
      text->fontSize = 32.0f;
      MarkCaption(*text, "controls.reset");
    }
    text->largestScaled = text->fontSize + 4.0f;
  }
  ui.Screens[static_cast<int>(ScreenType::Controls)] = o.screen;
}

}  // namespace game
