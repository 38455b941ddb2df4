// The statistics screen (from the leaderboards) and the first launch's usage-report question.
#include <string>

#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"
#include "ui/screens/screens.hpp"
#include "ui/ui_controller.hpp"

namespace game {

using namespace menu_style;
using engine::Vec2;

namespace {

// Placements from kTop count from the middle of the parent's top edge, so a negative y moves down
// into the card.
constexpr Vec2 kTop(0.5f, 1.0f);

// A label at the left or the right end of its line, in the middle of its height.
Place LineEnd(float side, float x, Vec2 size) {
  // The anchor doubles as the pivot, so x is the gap between the line's end and the label's own
  // edge: 30 insets a left label, -30 a right one.
  const Vec2 anchor(side, 0.5f);
  return {anchor, anchor, Vec2(x, 0), size};
}

}  // namespace

// Builds the overlay, one line for each total and the close button, then hands the screen object
// and the button to the controller. The returned view keeps pointers to the value labels, which
// show "0" until their text is set.
StatisticsView BuildStatistics(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = StatisticsView;
  StatisticsView view;
  StatisticsScreen& screen = ui.screens().statistics;
  const Overlay o = MakeOverlay(world, &canvas, "Statistics", "", Vec2(960, 1000));
  TitleFromTable(o, "stats.title");
  // One line a total, in the RunStatistics order: what it is on the left, the figure on the right.
  struct Total {
    const char* name;
    const char* key;
  };
  // A row's position here is also its index in StatisticsValues, so moving a row changes which
  // total its label stands for.
  static const Total kTotals[] = {
      {"RunsEasy", "stats.runsEasy"}, {"RunsNormal", "stats.runsNormal"}, {"RunsExtreme", "stats.runsExtreme"},
      {"Gates", "stats.gates"},       {"Longest", "stats.longest"},       {"Time", "stats.time"},
      {"Streak", "stats.streak"}};
  for (std::size_t i = 0; i < std::size(kTotals); ++i) {
    const std::string name = std::string("Stat") + kTotals[i].name;
    // Line centres run from -190 down to -742 for the seventh. At 80 high and 92 apart they leave
    // gaps of 12, and the last one ends at -782 on the 1000 high card.
    const float y = -190.0f - 92.0f * static_cast<float>(i);
    auto& line = ui::Element(world, name, o.card, kTop, Vec2(0, y), Vec2(860, 80));
    if (i % 2 == 0)
      ui::Fill(line, engine::Color::Hex(0xE6E8F2), engine::ImageShape::RoundedRect, 24.0f).raycastTarget = false;
    // The object names come from this line's name, so these rows are made anew in each pass,
    // unlike the static close row below.
    const LabelRowOf<V> labels[] = {
        {name + "Caption",
         LabelText::Key(kTotals[i].key, ""),
         At(LineEnd(0.0f, 30, Vec2(560, 70))),
         {36.0f, kCardText, false, engine::TextAlign::Left}},
        {name + "Value",
         "0",
         At(LineEnd(1.0f, -30, Vec2(250, 70))),
         {40.0f, kCardTitle, true, engine::TextAlign::Right, 50.0f}},
    };
    BuildLabel(world, &line, labels[0], view);
    view.StatisticsValues.push_back(&BuildLabel(world, &line, labels[1], view));
  }
  static const ButtonRowOf<V, StatisticsScreen> kClose{
      SG_BUTTON_OF(StatisticsScreen, StatisticsClose, OnClickStatisticsClose),
      CaptionKey::Close,
      OnCard(-900, Vec2(400, 100)),
      OnCard(-900, Vec2(400, 100)),
      0.0f,
      &V::StatisticsCloseButton};
  ui.InsideButtonsToChange.push_back(&BuildButton(world, o.card, kClose, screen, view, true));
  ui.Screens[static_cast<int>(ScreenType::Statistics)] = o.screen;
  return view;
}

// Follows the same path as the statistics screen. Only the No button is stored in the view; the
// Yes row has a null member pointer.
ConsentView BuildConsent(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = ConsentView;
  ConsentView view;
  ConsentScreen& screen = ui.screens().consent;
  const Overlay o = MakeOverlay(world, &canvas, "Consent", "", Vec2(900, 820));
  TitleFromTable(o, "consent.title");
  static const LabelRowOf<V> kText = {"ConsentText",
                                      LabelText::Key("consent.text", ""),
                                      At({kTop, kTop, Vec2(0, -170), Vec2(780, 420)}),
                                      {38.0f, kCardText, false, engine::TextAlign::Center, 46.0f}};
  BuildLabel(world, o.card, kText, view);
  // Yes and no side by side, the same size and colour: neither is the easy way out.
  static const std::vector<ButtonRowOf<V, ConsentScreen>> kButtons = [] {
    // With centred pivots the buttons cover x from -370 to -30 and from 30 to 370, a gap of 60
    // between them. Their top edge at -640 stays 50 below the text box, which ends at -590.
    const Place yes{kTop, Vec2(0.5f), Vec2(-200, -700), Vec2(340, 120)};
    const Place no{kTop, Vec2(0.5f), Vec2(200, -700), Vec2(340, 120)};
    return std::vector<ButtonRowOf<V, ConsentScreen>>{
        {SG_BUTTON_OF(ConsentScreen, ConsentYes, OnConsentYes), CaptionKey::None, yes, yes, 0.0f, nullptr,
         "consent.yes"},
        {SG_BUTTON_OF(ConsentScreen, ConsentNo, OnConsentNo), CaptionKey::None, no, no, 0.0f, &V::ConsentNoButton,
         "consent.no"}};
  }();
  for (const auto& row : kButtons)
    ui.InsideButtonsToChange.push_back(&BuildButton(world, o.card, row, screen, view, true));
  ui.Screens[static_cast<int>(ScreenType::Consent)] = o.screen;
  return view;
}

}  // namespace game
