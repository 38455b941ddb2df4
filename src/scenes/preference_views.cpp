// The statistics screen (from the leaderboards) and the first launch's usage-report question.
#include <string>

#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"
#include "ui/ui_controller.hpp"
#include "util/captions.hpp"

namespace game {

using namespace menu_style;
using engine::Vec2;

namespace {

constexpr Vec2 kTop(0.5f, 1.0f);
using U = UIController;

engine::Text& Caption(engine::World& world, const std::string& name, engine::GameObject* parent, Vec2 anchor,
                      Vec2 position, Vec2 size, const char* key, float fontSize, engine::Color color, bool bold,
                      engine::TextAlign align) {
  auto& label = ui::Label(ui::Element(world, name, parent, anchor, position, size, anchor),
                          std::string(captions::Text(key)), fontSize, color, bold, align);
  MarkCaption(label, key);
  return label;
}

ButtonRow OnCardRow(const char* name, const char* handler, void (UIController::*call)(), CaptionKey caption, float y,
                    Vec2 size, engine::Button* MenuViews::*field, float x = 0.0f) {
  Place p = OnCard(y, size);
  p.position.x = x;
  return {name, handler, call, caption, p, p, 0.0f, field};
}

}  // namespace

void BuildStatistics(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  const Overlay o = MakeOverlay(world, &canvas, "Statistics", "", Vec2(960, 1000));
  if (auto* title = o.card->GetComponentInChildren<engine::Text>()) {
    title->text = std::string(captions::Text("stats.title"));
    MarkCaption(*title, "stats.title");
  }
  // One line a total: what it is on the left, the figure on the right.
  const char* keys[] = {"stats.runsEasy", "stats.runsNormal", "stats.runsExtreme", "stats.gates",
                        "stats.longest",  "stats.time",       "stats.streak"};
  const char* names[] = {"RunsEasy", "RunsNormal", "RunsExtreme", "Gates", "Longest", "Time", "Streak"};
  for (int i = 0; i < 7; ++i) {
    const float y = -190.0f - 92.0f * static_cast<float>(i);
    auto& line = ui::Element(world, std::string("Stat") + names[i], o.card, kTop, Vec2(0, y), Vec2(860, 80));
    if (i % 2 == 0)
      ui::Fill(line, engine::Color::Hex(0xE6E8F2), engine::ImageShape::RoundedRect, 24.0f).raycastTarget = false;
    Caption(world, std::string("Stat") + names[i] + "Caption", &line, Vec2(0.0f, 0.5f), Vec2(30, 0), Vec2(560, 70),
            keys[i], 36.0f, kCardText, false, engine::TextAlign::Left);
    auto& value = ui::Label(ui::Element(world, std::string("Stat") + names[i] + "Value", &line, Vec2(1.0f, 0.5f),
                                        Vec2(-30, 0), Vec2(250, 70), Vec2(1.0f, 0.5f)),
                            "0", 40.0f, kCardTitle, true, engine::TextAlign::Right);
    value.largestScaled = 50.0f;
    ui.Prefs.statistics.push_back(&value);
  }
  const ButtonRow close = OnCardRow(SG_BUTTON(StatisticsClose, OnClickStatisticsClose), CaptionKey::Close, -900,
                                    Vec2(400, 100), &U::StatisticsCloseButton);
  ui.InsideButtonsToChange.push_back(&BuildButton(world, o.card, close, ui, true));
  ui.Screens[static_cast<int>(ScreenType::Statistics)] = o.screen;
}

void BuildConsent(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  const Overlay o = MakeOverlay(world, &canvas, "Consent", "", Vec2(900, 820));
  if (auto* title = o.card->GetComponentInChildren<engine::Text>()) {
    title->text = std::string(captions::Text("consent.title"));
    MarkCaption(*title, "consent.title");
  }
  Caption(world, "ConsentText", o.card, kTop, Vec2(0, -170), Vec2(780, 420), "consent.text", 38.0f, kCardText, false,
          engine::TextAlign::Center)
      .largestScaled = 46.0f;
  // Yes and no side by side, the same size and colour: neither is the easy way out.
  const ButtonRow yes{"ConsentYes",
                      "OnConsentYes",
                      &UIController::OnConsentYes,
                      CaptionKey::None,
                      OnCard(-700, Vec2(340, 120)),
                      OnCard(-700, Vec2(340, 120)),
                      0.0f,
                      nullptr};
  ButtonRow no{"ConsentNo",
               "OnConsentNo",
               &UIController::OnConsentNo,
               CaptionKey::None,
               OnCard(-700, Vec2(340, 120)),
               OnCard(-700, Vec2(340, 120)),
               0.0f,
               &U::ConsentNoButton};
  ButtonRow left = yes;
  left.portrait.position.x = left.landscape.position.x = -200.0f;
  no.portrait.position.x = no.landscape.position.x = 200.0f;
  for (const ButtonRow* row : {&left, &no}) {
    engine::Button& b = BuildButton(world, o.card, *row, ui, true);
    const char* key = row == &left ? "consent.yes" : "consent.no";
    if (auto* text = b.gameObject().GetComponentInChildren<engine::Text>()) {
      text->text = std::string(captions::Text(key));
      MarkCaption(*text, key);
    }
    ui.InsideButtonsToChange.push_back(&b);
  }
  ui.Screens[static_cast<int>(ScreenType::Consent)] = o.screen;
}

}  // namespace game
