// The controls screen: a row per action with its keys and buttons, what the last press did,
// reset and close. It opens from the settings screen in its place.
#include <array>

#include "core/controls.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"
#include "ui/captions.hpp"
#include "ui/controls_screen.hpp"
#include "ui/screens/screens.hpp"
#include "ui/ui_controller.hpp"
#include "util/captions.hpp"

namespace game {

using namespace menu_style;
using engine::Vec2;

namespace {

constexpr Vec2 kCardSize(960, 1040);
constexpr float kRowsTop = -175.0f, kRowStep = 84.0f, kRowHeight = 76.0f, kRowWidth = 900.0f, kCaptionWidth = 330.0f;

// A line across the card, at `y` below its top.
LabelPlace CardLine(float y, float height) {
  return At({Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0, y), Vec2(kRowWidth, height)});
}

// The labels of an action's row (`name`): the action on the left, its keys and buttons on the
// right. The rows are tight: their captions keep their size, and two lines of keys fill a row.
// The keys are not bold: the pad's circled letters are in the regular face only.
struct RowLabels {
  engine::Text* bindings = nullptr;
};
std::array<LabelRowOf<RowLabels>, 2> ActionRowLabels(const std::string& name, engine::ActionId action) {
  return {
      {{name + "Action",
        LabelText::Key(ControlCaptionKey(action), ""),
        At({Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(34, 0), Vec2(kCaptionWidth, kRowHeight - 8)}),
        {28.0f, kInk, true, engine::TextAlign::Left, 28.0f}},
       {name + "Bindings",
        "",
        At({Vec2(1.0f, 0.5f), Vec2(1.0f, 0.5f), Vec2(-34, 0), Vec2(kRowWidth - kCaptionWidth - 90, kRowHeight - 6)}),
        {26.0f, kInk, false, engine::TextAlign::Right, 26.0f},
        &RowLabels::bindings}}};
}

// Under the rows (whose bottom is `below`): what the last press did, and the keys no one can
// take.
struct StatusLabels {
  engine::Text* status = nullptr;
};
std::array<LabelRowOf<StatusLabels>, 2> StatusLines(float below) {
  return {{{"ControlsStatus",
            "",
            CardLine(below - 44, 80),
            {28.0f, kCardTitle, false, engine::TextAlign::Center, 30.0f},
            &StatusLabels::status},
           {"ControlsFixed",
            LabelText::Key("controls.fixed", ""),
            CardLine(below - 110, 44),
            {24.0f, kCardText, false, engine::TextAlign::Center, 26.0f}}}};
}

}  // namespace

ControlsView BuildControls(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  ControlsView view;
  ControlsScreen& screen = ui.screens().controls;
  const Overlay o =
      MakeOverlay(world, &canvas, "ControlsScreen", std::string(captions::Text("controls.title")), kCardSize);
  if (auto* title = o.card->GetComponentInChildren<engine::Text>()) {
    MarkCaption(*title, "controls.title");
    title->largestScaled = title->fontSize;
  }
  auto& panel = o.screen->AddComponent<ControlsPanel>();
  view.panel = &panel;

  // One row an action.
  std::size_t i = 0;
  for (const ControlAction& a : ControlActions()) {
    const float y = kRowsTop - kRowStep * static_cast<float>(i);
    const Place p = OnCard(y, Vec2(kRowWidth, kRowHeight));
    const std::string name = std::string("ControlsRow") + a.name;
    engine::Button& row = MenuButton(
        world, name, o.card, p, p, "", "OnClickControlsRow", [&panel, i] { panel.Listen(i); }, kCardButton, kInk);
    RowLabels labels;
    for (const auto& label : ActionRowLabels(name, a.action)) BuildLabel(world, &row.gameObject(), label, labels);
    panel.rows.push_back({a.action, &row, labels.bindings});
    ui.InsideButtonsToChange.push_back(&row);
    ++i;
  }
  StatusLabels status;
  for (const auto& line : StatusLines(kRowsTop - kRowStep * static_cast<float>(i - 1) - kRowHeight * 0.5f))
    BuildLabel(world, o.card, line, status);
  panel.status = status.status;

  using Row = ButtonRowOf<ControlsView, ControlsScreen>;
  static const std::vector<Row> kButtons = [] {
    const float y = -(kCardSize.y - 66);
    const Place reset{Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(-220, y), Vec2(440, 92)};
    const Place close{Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(230, y), Vec2(380, 92)};
    return std::vector<Row>{
        {SG_BUTTON_OF(ControlsScreen, ControlsReset, OnClickControlsReset), CaptionKey::None, reset, reset, 32.0f,
         nullptr, "controls.reset"},
        {SG_BUTTON_OF(ControlsScreen, ControlsClose, OnClickControlsClose), CaptionKey::Close, close, close}};
  }();
  for (const Row& r : kButtons) {
    engine::Button& b = BuildButton(world, o.card, r, screen, view, true);
    ui.InsideButtonsToChange.push_back(&b);
    if (auto* text = b.gameObject().GetComponentInChildren<engine::Text>()) text->largestScaled = text->fontSize + 4.0f;
  }
  ui.Screens[static_cast<int>(ScreenType::Controls)] = o.screen;
  return view;
}

}  // namespace game
