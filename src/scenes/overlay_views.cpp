// The screens that open over the main menu: help, more games, settings, colours, languages,
// leaderboards, pause and results.
#include <algorithm>

#include "core/controls.hpp"
#include "core/global_vars.hpp"
#include "core/player_preferences.hpp"
#include "engine/engine.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus_outline.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/orientation_placement.hpp"
#include "engine/ui/pulse_animation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "gameplay/presentation/desactivate_if_mobile.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/palettes.hpp"
#include "scenes/shape_pictures.hpp"
#include "scenes/ui_builder.hpp"
#include "telemetry/analytics_consent.hpp"
#include "ui/banner_controller.hpp"
#include "ui/control_hint.hpp"
#include "ui/link_buttons.hpp"
#include "ui/screens/screens.hpp"
#include "ui/ui_controller.hpp"
#include "util/captions.hpp"
#include "util/util.hpp"

namespace game {

using namespace menu_style;
using engine::Vec2;

namespace {

constexpr Vec2 kTop(0.5f, 1.0f);
using U = UIController;

// A label on an overlay card, at `y` below the card's top and `x` from its middle.
LabelPlace OnCardAt(float y, Vec2 size, float x = 0.0f) {
  Place p = OnCard(y, size);
  p.position.x = x;
  return At(p);
}

// A small pill at the right end of a settings row: "ON" in green or "OFF" in grey.
engine::GameObject& StatePill(engine::World& world, const std::string& name, engine::GameObject& row, bool on) {
  auto& pill = ui::Element(world, name, &row, Vec2(1.0f, 0.5f), Vec2(-80, 0), Vec2(110, 64));
  ui::Fill(pill, on ? kOn : kOff, engine::ImageShape::RoundedRect, 32.0f).raycastTarget = false;
  // Clear of the pill's round ends, and grown only as far as a word of three letters still is.
  BuildLabel(world, &pill, name + "Label", LabelText(on ? CaptionKey::On : CaptionKey::Off), Filling(Vec2(-24, 0)),
             {30.0f, kInk, true, engine::TextAlign::Center, 36.0f});
  return pill;
}

// The caption of a settings row with a state pill: left of the pill, not under it.
engine::Text& RowCaption(engine::Button& row) {
  engine::Text& caption = *row.gameObject().GetComponentInChildren<engine::Text>();
  caption.fontSize = 40.0f;
  caption.largestScaled = 50.0f;
  auto* rect = caption.gameObject().GetComponent<engine::RectTransform>();
  rect->anchoredPosition.x = -80.0f;
  rect->size.x = -200.0f;  // stretched: the row less the pill and the rounded ends
  return caption;
}

// A button of an overlay card's table, filling its field of the screen's view.
template <class View>
ButtonRowOf<View> Card(const char* name, const char* handler, void (UIController::*call)(), CaptionKey caption, float y,
                       Vec2 size, engine::Button* View::*field = nullptr, const char* key = nullptr) {
  const Place p = OnCard(y, size);
  return {name, handler, call, caption, p, p, 0.0f, field, key};
}

// Builds a card's buttons from its table, top to bottom.
template <class View>
std::vector<engine::Button*> CardButtons(engine::World& world, engine::GameObject* card,
                                         const std::vector<ButtonRowOf<View>>& rows, UIController& ui, View& view) {
  std::vector<engine::Button*> out;
  for (const ButtonRowOf<View>& row : rows) out.push_back(&BuildButton(world, card, row, ui, view, true));
  return out;
}

HelpView BuildHelp(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = HelpView;
  HelpView view;
  const Overlay o = MakeOverlay(world, &canvas, "HelpScreen", CaptionKey::HowToPlay, Vec2(900, 960));
  // The three shapes the figure takes, in tap order.
  ShapeIcons(world, "HelpShape", *o.card, kTop, Vec2(-220, -250), Vec2(220, 0), 150.0f);
  // The help, then the player's own keys for the two actions of a run, one line under it above
  // the close button (not on a phone: it has none).
  static const std::vector<LabelRowOf<V>> kLabels = {
      {"HelpText", "", OnCardAt(-538, Vec2(780, 400)), {40.0f, kCardText}, &V::HelpText},
      {"HelpShapeKeys",
       LabelText::Hint("controls.shapeHint", actions::Shape),
       OnCardAt(-772, Vec2(420, 60), -210),
       {26.0f, kCardText, false, engine::TextAlign::Center, 28.0f}},
      {"HelpPauseKeys",
       LabelText::Hint("hud.pauseHint", actions::Pause),
       OnCardAt(-772, Vec2(420, 60), 210),
       {26.0f, kCardText, false, engine::TextAlign::Center, 28.0f}},
  };
  for (const LabelRowOf<V>& row : kLabels) {
    engine::Text& label = BuildLabel(world, o.card, row, view);
    if (row.text.hint) label.gameObject().AddComponent<DesactivateIfMobile>();
  }
  static const std::vector<ButtonRowOf<V>> kButtons = {
      Card<V>(SG_BUTTON(HelpClose, OnClickHelpClose), CaptionKey::Close, -860, Vec2(400, 110), &V::HelpCloseButton)};
  CardButtons(world, o.card, kButtons, ui, view);
  ui.Screens[static_cast<int>(ScreenType::HelpScreen)] = o.screen;
  return view;
}

MoreGamesView BuildMoreGames(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = MoreGamesView;
  MoreGamesView view;
  const Overlay o = MakeOverlay(world, &canvas, "MoreGames", CaptionKey::MoreGames, Vec2(960, 900));
  // One button per cross-promotion banner, two by two; each shows its banner's picture.
  for (int i = 0; i < kServerImageCount; ++i) {
    const float x = i % 2 == 0 ? -225.0f : 225.0f;
    const float y = i < 2 ? -290.0f : -540.0f;
    const Place p{kTop, Vec2(0.5f), Vec2(x, y), Vec2(420, 220)};
    auto& b = MenuButton(
        world, "MoreGamesBanner" + std::to_string(i), o.card, p, p, "", "MoreGamesBannerClick",
        [&ui, i] { ui.MoreGamesBannerClick(i); }, kCardButton, kInk);
    // A card, not a pill: the pictures are wide rectangles. The focus ring follows its shape.
    constexpr float kCorner = 32.0f;
    auto* body = b.gameObject().GetComponent<engine::Image>();
    const float less = body->cornerRadius - kCorner;
    body->cornerRadius = kCorner;
    for (engine::GameObject* ring = b.gameObject().parent()->children().front(); ring;
         ring = ring->children().empty() ? nullptr : ring->children().front())
      if (auto* image = ring->GetComponent<engine::Image>()) image->cornerRadius -= less;
    // The picture is the button's first child.
    auto& picture = ui::Stretched(world, "MoreGamesPicture" + std::to_string(i), &b.gameObject(), Vec2(-16.0f));
    picture.SetAsFirstSibling();
    auto& image = ui::Fill(picture, kInk, engine::ImageShape::RoundedRect, 26.0f);
    image.preserveAspect = true;
    image.raycastTarget = false;
    view.MoreGamesBtns.push_back(&b);
    b.gameObject().SetActive(false);
  }
  static const std::vector<ButtonRowOf<V>> kButtons = {Card<V>(SG_BUTTON(MoreGamesClose, OnClickMoreGamesClose),
                                                               CaptionKey::Close, -790, Vec2(400, 110),
                                                               &V::MoreGamesCloseButton)};
  CardButtons(world, o.card, kButtons, ui, view);
  ui.Screens[static_cast<int>(ScreenType::MoreGames)] = o.screen;
  return view;
}

// The settings rows, in the order of one column on an upright display; a wide one puts them in
// two columns (sound and comfort left, the rest right).
enum class RowKind { Plain, Toggle, Value, Slider };
struct SettingsRow {
  ButtonRowOf<SettingsView> button;
  RowKind kind;
  int column;  // on a wide display
};

constexpr float kRowHeight = 100.0f, kSliderHeight = 124.0f, kRowGap = 20.0f, kRowsTop = -150.0f;
constexpr Vec2 kPortraitCard(960, 0), kLandscapeCard(1800, 0);
constexpr float kPortraitRow = 840.0f, kLandscapeRow = 840.0f, kColumnX = 440.0f, kTrackWidth = 760.0f;

float HeightOf(RowKind kind) { return kind == RowKind::Slider ? kSliderHeight : kRowHeight; }

// A settings row's button (its places come from its place in the table); `key`: its caption
// from the caption table.
ButtonRowOf<SettingsView> Setting(const char* name, const char* handler, void (UIController::*call)(),
                                  CaptionKey caption, engine::Button* SettingsView::*field = nullptr,
                                  const char* key = nullptr) {
  return {name, handler, call, caption, {}, {}, 0.0f, field, key};
}

// A value at the right end of a row ("125 %"), in the colours of an "on" pill.
engine::Text& ValuePill(engine::World& world, const std::string& name, engine::GameObject& row) {
  auto& pill = ui::Element(world, name, &row, Vec2(1.0f, 0.5f), Vec2(-90, 0), Vec2(130, 64));
  ui::Fill(pill, kOn, engine::ImageShape::RoundedRect, 32.0f).raycastTarget = false;
  return BuildLabel(world, &pill, name + "Label", "", Filling(), {30.0f, kInk, true, engine::TextAlign::Center, 36.0f});
}

// A volume row: its caption and value above, the track below; a press or a drag sets the
// volume, left and right step it.
engine::Slider& VolumeSlider(engine::World& world, const std::string& name, engine::Button& row, engine::Text*& value) {
  engine::Text& caption = *row.gameObject().GetComponentInChildren<engine::Text>();
  caption.fontSize = 34.0f;
  caption.largestScaled = 46.0f;
  caption.align = engine::TextAlign::Left;
  auto* rect = caption.gameObject().GetComponent<engine::RectTransform>();
  rect->stretch = false;
  rect->anchor = Vec2(0.0f, 1.0f);
  rect->pivot = Vec2(0.0f, 1.0f);
  rect->anchoredPosition = Vec2(40, -8);
  rect->size = Vec2(560, 60);
  // The volume in figures at the top right.
  value = &BuildLabel(world, &row.gameObject(), name + "Value", "",
                      At({Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(-40, -8), Vec2(180, 60)}),
                      {34.0f, kInk, true, engine::TextAlign::Right, 46.0f});
  // The track the pointer is read along: the row's width less its ends.
  auto& track =
      ui::Element(world, name + "Track", &row.gameObject(), Vec2(0.5f, 0.0f), Vec2(0, 30), Vec2(kTrackWidth, 14));
  ui::Fill(track, kMutedInk, engine::ImageShape::RoundedRect, 7.0f).raycastTarget = false;
  auto& fill = ui::Element(world, name + "Fill", &track, Vec2(0.0f, 0.5f), Vec2(0), Vec2(0, 14), Vec2(0.0f, 0.5f));
  ui::Fill(fill, kOn, engine::ImageShape::RoundedRect, 7.0f).raycastTarget = false;
  auto& knob = ui::Element(world, name + "Knob", &track, Vec2(0.0f, 0.5f), Vec2(0), Vec2(40, 40));
  ui::Fill(knob, kInk, engine::ImageShape::Circle).raycastTarget = false;
  auto& slider = row.gameObject().AddComponent<engine::Slider>();
  slider.minValue = 0;
  slider.maxValue = 100;
  slider.step = PlayerPreferences::kVolumeStep;
  slider.track = &track;
  slider.fill = fill.GetComponent<engine::RectTransform>();
  slider.knob = knob.GetComponent<engine::RectTransform>();
  // Pressing it sets the value where it is pressed; there is nothing else to click.
  row.onClick = nullptr;
  return slider;
}

// Shrinks its card to the canvas's width when the display is wide but not wide enough for the
// two columns (a 4:3 or square window): the card as a whole, so its rows keep their layout.
class FitCardToCanvas : public engine::Component {
 public:
  void Update() override {
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const engine::GameObject* root = engine::UiLayout::RootCanvasOf(gameObject());
    const auto* canvas = root ? root->GetComponent<engine::Canvas>() : nullptr;
    if (!rect || !canvas || !engine::Engine::Exists()) return;
    const engine::Vec2 room = canvas->SizeFor(engine::Engine::Current().platform().DisplaySize()) - engine::Vec2(40.0f);
    const float fit = std::min({1.0f, room.x / rect->size.x, room.y / rect->size.y});
    if (gameObject().localScale().x != fit) gameObject().SetLocalScale(engine::Vec3(fit, fit, 1.0f));
  }
};

SettingsView BuildSettings(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = SettingsView;
  SettingsView view;
  SettingsScreen& screen = ui.screens().settings;
  const Overlay o = MakeOverlay(world, &canvas, "Settings", CaptionKey::Settings, Vec2(900, 1000));
  // The volume rows are sliders: pressing one sets the volume where it is pressed.
  // clang-format off
  std::vector<SettingsRow> rows = {
      {Setting(SG_BUTTON(Sound, OnSoundClicked), CaptionKey::None),                                    RowKind::Toggle, 0},
      {Setting(SG_BUTTON(Music, OnMusicClicked), CaptionKey::None),                                    RowKind::Toggle, 0},
      {Setting("MusicVolume", "OnClickSettings", nullptr, CaptionKey::None, nullptr, "settings.musicVolume"),     RowKind::Slider, 0},
      {Setting("EffectsVolume", "OnClickSettings", nullptr, CaptionKey::None, nullptr, "settings.effectsVolume"), RowKind::Slider, 0},
      {Setting(SG_BUTTON(ReduceMotion, OnReduceMotionClicked), CaptionKey::None, nullptr, "settings.reduceMotion"), RowKind::Toggle, 0},
      {Setting(SG_BUTTON(LargerText, OnLargerTextClicked), CaptionKey::None, nullptr, "settings.largerText"),       RowKind::Value,  0},
      {Setting(SG_BUTTON(Colors, OnClickColors), CaptionKey::Colours),                                 RowKind::Plain,  1},
      {Setting(SG_BUTTON(Languages, OnClickLanguages), CaptionKey::Language, &V::LanguagesButton),     RowKind::Plain,  1},
      {Setting(SG_BUTTON(UsageReports, OnUsageReportsClicked), CaptionKey::None, nullptr, "settings.usageReports"), RowKind::Toggle, 1},
      {Setting(SG_BUTTON(Ghost, OnGhostClicked), CaptionKey::None, nullptr, "settings.ghost"),          RowKind::Toggle, 1},
      // The store page: a button component of its own.
      {Setting("Rate", "OnClickedRate", nullptr, CaptionKey::RateTheGame),                              RowKind::Plain,  1},
      {Setting(SG_BUTTON(Controls, OnClickControls), CaptionKey::None, &V::ControlsButton, "settings.controls"), RowKind::Plain, 1},
  };
  // clang-format on
  // The usage-report row only where the player has the choice (the build may decide for them).
  if (!AnalyticsConsent::PlayerDecides()) rows.erase(rows.begin() + 8);

  // Top to bottom in one column upright; in two columns wide.
  float portraitY = kRowsTop, columnY[2] = {kRowsTop, kRowsTop};
  for (SettingsRow& r : rows) {
    const float h = HeightOf(r.kind);
    r.button.portrait = OnCard(portraitY - h * 0.5f, Vec2(kPortraitRow, h));
    portraitY -= h + kRowGap;
    float& y = columnY[r.column];
    r.button.landscape = OnCard(y - h * 0.5f, Vec2(kLandscapeRow, h));
    r.button.landscape.position.x = r.column == 0 ? -kColumnX : kColumnX;
    y -= h + kRowGap;
  }
  const float landscapeBottom = std::min(columnY[0], columnY[1]);
  const Vec2 closeSize(400, 96);
  const ButtonRowOf<V> close{SG_BUTTON(SettingsClose, OnClickSettingsClose),
                             CaptionKey::Close,
                             OnCard(portraitY - 10 - closeSize.y * 0.5f, closeSize),
                             OnCard(landscapeBottom - 10 - closeSize.y * 0.5f, closeSize),
                             0.0f,
                             &V::SettingsCloseButton};
  // The card holds its rows in either orientation.
  auto& cardPlace = o.card->AddComponent<engine::OrientationPlacement>();
  cardPlace.portrait = {Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(kPortraitCard.x, -portraitY + closeSize.y + 50)};
  cardPlace.landscape = {Vec2(0.5f), Vec2(0.5f), Vec2(0.0f),
                         Vec2(kLandscapeCard.x, -landscapeBottom + closeSize.y + 50)};
  cardPlace.Apply();
  o.card->AddComponent<FitCardToCanvas>();

  SettingsView::PreferenceRows& prefs = view.Prefs;
  std::vector<engine::Button*> buttons;
  for (const SettingsRow& r : rows) {
    engine::Button& b = BuildButton(world, o.card, r.button, ui, view, true);
    buttons.push_back(&b);
    const std::string name = r.button.name;
    if (r.kind == RowKind::Toggle || r.kind == RowKind::Value) {
      engine::Text& text = RowCaption(b);
      if (name == "Sound") view.SoundText = &text;
      if (name == "Music") view.MusicText = &text;
    }
    if (r.kind == RowKind::Toggle) {
      engine::GameObject** on = name == "Sound"          ? &view.SoundOn
                                : name == "Music"        ? &view.MusicOn
                                : name == "ReduceMotion" ? &prefs.reduceMotionOn
                                : name == "Ghost"        ? &prefs.ghostOn
                                                         : &prefs.usageReportsOn;
      engine::GameObject** off = name == "Sound"          ? &view.SoundOff
                                 : name == "Music"        ? &view.MusicOff
                                 : name == "ReduceMotion" ? &prefs.reduceMotionOff
                                 : name == "Ghost"        ? &prefs.ghostOff
                                                          : &prefs.usageReportsOff;
      *on = &StatePill(world, name + "On", b.gameObject(), true);
      *off = &StatePill(world, name + "Off", b.gameObject(), false);
    }
    if (r.kind == RowKind::Value) prefs.textScaleValue = &ValuePill(world, name + "Value", b.gameObject());
    if (r.kind == RowKind::Slider) {
      const bool music = name == "MusicVolume";
      engine::Slider& slider = VolumeSlider(world, name, b, music ? prefs.musicVolumeValue : prefs.effectsVolumeValue);
      (music ? prefs.musicVolume : prefs.effectsVolume) = &slider;
      slider.onValueChanged = [&screen, music](int value, bool byPointer) {
        if (music)
          screen.OnMusicVolumeChanged(value, byPointer);
        else
          screen.OnEffectsVolumeChanged(value, byPointer);
      };
      slider.onDragEnded = [&screen, music](int) { screen.OnVolumeDragEnded(music); };
    }
    if (name == "Rate") {
      auto& rater = b.gameObject().AddComponent<ButtonRate>();
      b.onClick = [&rater] { rater.OnClickedRate(); };
    }
  }
  buttons.push_back(&BuildButton(world, o.card, close, ui, view, true));
  // Buttons on the light cards keep their own colour; the colour sets tint them.
  for (engine::Button* b : buttons) ui.InsideButtonsToChange.push_back(b);
  ui.Screens[static_cast<int>(ScreenType::Settings)] = o.screen;
  return view;
}

ColorsView BuildColors(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = ColorsView;
  ColorsView view;
  const Overlay o = MakeOverlay(world, &canvas, "Colors", CaptionKey::Colours, Vec2(900, 760));
  // Seven swatches, four over three. The chosen one has a dark ring with a gap of the card's
  // colour between it and the swatch, so it shows around the darkest swatch too; the focused
  // one has the focus ring outside that.
  constexpr float kSwatch = 150.0f, kPitch = 210.0f;
  for (int i = 0; i < 7; ++i) {
    const int rowIndex = i < 4 ? 0 : 1;
    const int inRow = rowIndex == 0 ? i : i - 4;
    const int perRow = rowIndex == 0 ? 4 : 3;
    const float x = (static_cast<float>(inRow) - static_cast<float>(perRow - 1) * 0.5f) * kPitch;
    const float y = rowIndex == 0 ? -250.0f : -455.0f;
    auto& holder = ui::Element(world, "ColorSwatch" + std::to_string(i) + "Holder", o.card, kTop, Vec2(x, y),
                               Vec2(kSwatch, kSwatch));
    auto& focus = ui::FocusRing(world, "ColorSwatch" + std::to_string(i) + "Focus", holder, engine::ImageShape::Circle,
                                kSwatch * 0.5f, kFocus, 36.0f);
    auto& marker = ui::Stretched(world, "ColorMarker" + std::to_string(i), &holder, Vec2(36.0f));
    ui::Fill(marker, kCardTitle, engine::ImageShape::Circle).raycastTarget = false;
    ui::Fill(ui::Stretched(world, "ColorMarkerGap" + std::to_string(i), &marker, Vec2(-12.0f)), kCard,
             engine::ImageShape::Circle)
        .raycastTarget = false;
    marker.SetActive(false);
    auto& swatch = ui::Stretched(world, "ColorSwatch" + std::to_string(i), &holder);
    ui::Fill(swatch, palettes::BackgroundColors[static_cast<std::size_t>(i)], engine::ImageShape::Circle);
    auto& button = swatch.AddComponent<engine::Button>();
    button.handlerName = "OnColorClicked";
    button.onClick = [&ui, i] { ui.OnColorClicked(i); };
    swatch.AddComponent<engine::FocusOutline>().outline = &focus;
    view.ColorMarkers.push_back(&marker);
    ui.InsideButtonsToChange.push_back(&button);
  }
  static const std::vector<ButtonRowOf<V>> kButtons = {Card<V>(
      SG_BUTTON(ColorsClose, OnClickColorsClose), CaptionKey::Close, -650, Vec2(400, 110), &V::ColorsCloseButton)};
  CardButtons(world, o.card, kButtons, ui, view);
  ui.Screens[static_cast<int>(ScreenType::Colors)] = o.screen;
  return view;
}

LanguagesView BuildLanguages(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = LanguagesView;
  LanguagesView view;
  const Overlay o = MakeOverlay(world, &canvas, "Languages", CaptionKey::Language, Vec2(900, 960));
  struct Choice {
    const char* name;
    const char* caption;
    void (UIController::*handler)();
    const char* handlerName;
  };
  // On the screen in this order; the markers go in the text table's order.
  const Choice choices[] = {
      {"English", "ENGLISH", &UIController::LanguageENGLISHClicked, "LanguageENGLISHClicked"},
      {"Spanish", "ESPAÑOL", &UIController::LanguageSPANISHClicked, "LanguageSPANISHClicked"},
      {"French", "FRANÇAIS", &UIController::LanguageFRENCHClicked, "LanguageFRENCHClicked"},
      {"Portuguese", "PORTUGUÊS", &UIController::LanguagePORTClicked, "LanguagePORTClicked"},
      {"German", "DEUTSCH", &UIController::LanguageGERMANClicked, "LanguageGERMANClicked"},
  };
  engine::GameObject* markers[5] = {};
  const Util::LanguageType order[] = {Util::LanguageType::ENGLISH, Util::LanguageType::SPANISH,
                                      Util::LanguageType::FRENCH, Util::LanguageType::PORT, Util::LanguageType::GERMAN};
  for (int i = 0; i < 5; ++i) {
    const Choice c = choices[i];
    auto& b = CardButton(world, std::string("Language") + c.name, o.card, -210.0f - 125.0f * static_cast<float>(i),
                         Vec2(620, 105), c.caption, c.handlerName, [&ui, c] { (ui.*c.handler)(); });
    // The caption keeps clear of the tick at its left end (and, to stay in the middle, of as
    // much at the right), whatever the text size.
    if (auto* caption = b.gameObject().GetComponentInChildren<engine::Text>())
      caption->gameObject().GetComponent<engine::RectTransform>()->size.x -= 190.0f;
    auto& tick = ui::Element(world, std::string("LanguageMarker") + c.name, &b.gameObject(), Vec2(0.0f, 0.5f),
                             Vec2(60, 0), Vec2(56, 56));
    ui::Fill(tick, kOn, engine::ImageShape::Circle).raycastTarget = false;
    tick.SetActive(false);
    markers[static_cast<int>(order[i])] = &tick;
    ui.InsideButtonsToChange.push_back(&b);
  }
  view.LanguageMarkers.assign(std::begin(markers), std::end(markers));
  static const std::vector<ButtonRowOf<V>> kButtons = {Card<V>(SG_BUTTON(LanguagesClose, OnClickLanguagesClose),
                                                               CaptionKey::Close, -870, Vec2(400, 100),
                                                               &V::LanguagesCloseButton)};
  CardButtons(world, o.card, kButtons, ui, view);
  ui.Screens[static_cast<int>(ScreenType::Languages)] = o.screen;
  return view;
}

LeaderboardsView BuildLeaderboards(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = LeaderboardsView;
  LeaderboardsView view;
  const Overlay o = MakeOverlay(world, &canvas, "Leaderboards", CaptionKey::Leaderboards, Vec2(960, 900));
  // A column a difficulty: its heading, then four rows of a rank and a score.
  struct Column {
    const char* name;
    CaptionKey heading;
    std::vector<engine::Text*> V::*scores;
  };
  static const Column kColumns[] = {{"EASY", CaptionKey::Easy, &V::EasyScoreList},
                                    {"NORMAL", CaptionKey::Normal, &V::NormalScoreList},
                                    {"EXTREME", CaptionKey::Extreme, &V::ExtremeScoreList}};
  constexpr int kRows = 4;
  for (int c = 0; c < 3; ++c) {
    const Column& col = kColumns[c];
    const std::string board = std::string("Board") + col.name;
    const float x = (static_cast<float>(c) - 1.0f) * 300.0f;
    auto& column = ui::Element(world, board, o.card, kTop, Vec2(x, -470), Vec2(280, 560));
    ui::Fill(column, engine::Color::Hex(0xE6E8F2), engine::ImageShape::RoundedRect, 30.0f).raycastTarget = false;
    const LabelRowOf<V> title = {std::string("BoardTitle") + col.name,
                                 LabelText(col.heading),
                                 At({kTop, Vec2(0.5f), Vec2(0, -55), Vec2(260, 60)}),
                                 {38.0f, kCardTitle, true}};
    BuildLabel(world, &column, title, view);
    for (int r = 0; r < kRows; ++r) {
      const float y = -150.0f - 100.0f * static_cast<float>(r);
      const std::string row = board + std::to_string(r);
      const LabelRowOf<V> rank = {row + "Rank",
                                  std::to_string(r + 1) + ".",
                                  At({kTop, Vec2(0.5f), Vec2(-80, y), Vec2(70, 70)}),
                                  {36.0f, kCardText, false, engine::TextAlign::Right}};
      const LabelRowOf<V> score = {
          row, "0", At({kTop, Vec2(0.5f), Vec2(30, y), Vec2(160, 70)}), {44.0f, kCardTitle, true}};
      BuildLabel(world, &column, rank, view);
      (view.*col.scores).push_back(&BuildLabel(world, &column, score, view));
    }
  }
  static const std::vector<ButtonRowOf<V>> kButtons = [] {
    std::vector<ButtonRowOf<V>> rows = {Card<V>(SG_BUTTON(LeaderboardsClose, OnClickLeaderboardsClose),
                                                CaptionKey::Close, -810, Vec2(400, 100), &V::LeaderboardsCloseButton),
                                        Card<V>(SG_BUTTON(Statistics, OnClickStatistics), CaptionKey::None, -810,
                                                Vec2(400, 100), &V::StatisticsButton, "leaderboards.statistics")};
    for (Place* p : {&rows[0].portrait, &rows[0].landscape}) p->position.x = -220.0f;
    for (Place* p : {&rows[1].portrait, &rows[1].landscape}) p->position.x = 220.0f;
    return rows;
  }();
  CardButtons(world, o.card, kButtons, ui, view);
  ui.Screens[static_cast<int>(ScreenType::Leaderboards)] = o.screen;
  return view;
}

void BuildPause(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  const Overlay o = MakeOverlay(world, &canvas, "PauseScreen", CaptionKey::Paused, Vec2(760, 420));
  // The run controller finds the resume button itself.
  struct PauseView {
    engine::Button* resume = nullptr;
  } view;
  static const std::vector<ButtonRowOf<PauseView>> kButtons = {Card<PauseView>(
      SG_BUTTON(Resume, OnClickPauseClose), CaptionKey::Resume, -280, Vec2(520, 140), &PauseView::resume)};
  CardButtons(world, o.card, kButtons, ui, view);
  ui.Screens[static_cast<int>(ScreenType::Pause)] = o.screen;
}

ResultsView BuildResults(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  using V = ResultsView;
  ResultsView view;
  // The score is the card's largest element, the best beneath it, then what the next run needs.
  const Overlay o = MakeOverlay(world, &canvas, "Results", "", Vec2(900, 1060));
  static const std::vector<LabelRowOf<V>> kLabels = {
      // As large as "PUNTUACIÓN: 888" holds on one line.
      {"ResultsScore", "", OnCardAt(-140, Vec2(860, 160)), {76.0f, kCardTitle, true}, &V::ScoreText},
      {"ResultsBest", "", OnCardAt(-280, Vec2(700, 90)), {56.0f, kCardText, true}, &V::BestText},
      {"ResultsToBeat", "", OnCardAt(-360, Vec2(820, 60)), {36.0f, kCardText, false}, &V::ToBeatText},
  };
  BuildLabels(world, o.card, kLabels, view);
  view.BestTextHighlight = &view.BestText->gameObject().AddComponent<engine::PulseAnimation>();
  auto& badge = ui::Element(world, "NewScore", o.card, Vec2(1.0f, 1.0f), Vec2(-110, -40), Vec2(200, 90));
  ui::Fill(badge, kAccent, engine::ImageShape::RoundedRect, 45.0f).raycastTarget = false;
  BuildLabel(world, &badge, "NewScoreLabel", LabelText::Of(Util::NewText), Filling(), {40.0f, kInk, true});
  view.NewScoreText = &badge;

  const Place bannerPlace{kTop, Vec2(0.5f), Vec2(0, -545), Vec2(800, 250)};
  auto& banner = MenuButton(world, "ResultsBanner", o.card, bannerPlace, bannerPlace, "", "ResultsBannerClick", [] {
    if (auto* banners = BannerController::Instance()) banners->ResultsBannerClick();
  });
  view.ResultsBannerButton = &banner;
  view.ResultsBannerImage = banner.gameObject().GetComponent<engine::Image>();
  view.ResultsBannerImage->preserveAspect = true;
  view.ResultsBannerImage->shape = engine::ImageShape::RoundedRect;
  view.ResultsBannerImage->cornerRadius = 28.0f;

  static const std::vector<ButtonRowOf<V>> kButtons = {
      Card<V>(SG_BUTTON(ResultsPlay, OnClickResultsPlay), CaptionKey::PlayAgain, -800, Vec2(620, 150),
              &V::ResultsPlayButton),
      Card<V>(SG_BUTTON(ResultsClose, OnClickResultsClose), CaptionKey::Menu, -960, Vec2(400, 100)),
  };
  std::vector<engine::OrientationPlacement*> buttons;
  for (engine::Button* b : CardButtons(world, o.card, kButtons, ui, view)) {
    ui.InsideButtonsToChange.push_back(b);
    buttons.push_back(b->gameObject().parent()->GetComponent<engine::OrientationPlacement>());
  }
  // Without a banner the buttons move up into its place and the card ends below them.
  constexpr float kBannerRoom = 290.0f;
  auto* card = o.card->GetComponent<engine::RectTransform>();
  view.LayOutResults = [card, buttons, full = card->size.y](bool withBanner) {
    const float up = withBanner ? 0.0f : kBannerRoom;
    card->size.y = full - up;
    const float ys[] = {-800.0f, -960.0f};
    for (std::size_t i = 0; i < buttons.size() && i < 2; ++i)
      if (buttons[i]) buttons[i]->portrait.position.y = buttons[i]->landscape.position.y = ys[i] + up;
  };
  ui.Screens[static_cast<int>(ScreenType::Results)] = o.screen;
  return view;
}

}  // namespace

void BuildOverlays(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  // Every slot, placeholders included, so each screen sits at its index.
  ui.Screens.assign(kScreenSlots, nullptr);
  auto& placeholders = world.CreateObject("UnusedScreens", &canvas);
  placeholders.SetActive(false);
  for (int i = 4; i <= 12; ++i)
    ui.Screens[static_cast<std::size_t>(i)] = &world.CreateObject("Screen" + std::to_string(i), &placeholders);
  ui.Screens[static_cast<int>(ScreenType::TournamentDetails)] = &world.CreateObject("TournamentDetails", &placeholders);

  // Each screen's view is the controller's: the screens read them there. The controls screen
  // keeps its own.
  MenuViews& views = ui;
  static_cast<ResultsView&>(views) = BuildResults(world, canvas, ui);
  static_cast<HelpView&>(views) = BuildHelp(world, canvas, ui);
  static_cast<MoreGamesView&>(views) = BuildMoreGames(world, canvas, ui);
  static_cast<SettingsView&>(views) = BuildSettings(world, canvas, ui);
  ui.screens().settings.ShowPreferenceRows();
  static_cast<ColorsView&>(views) = BuildColors(world, canvas, ui);
  static_cast<LanguagesView&>(views) = BuildLanguages(world, canvas, ui);
  static_cast<LeaderboardsView&>(views) = BuildLeaderboards(world, canvas, ui);
  static_cast<StatisticsView&>(views) = BuildStatistics(world, canvas, ui);
  BuildPause(world, canvas, ui);
  ui.screens().controls.view = BuildControls(world, canvas, ui);
  // Last: over everything else on the first launch.
  static_cast<ConsentView&>(views) = BuildConsent(world, canvas, ui);
}

}  // namespace game
