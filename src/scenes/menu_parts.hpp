#pragma once
// Building blocks and the palette of the game scene's menus, shared by the main menu and the
// overlay screens. Sizes are canvas units of a 1080 x 1920 reference canvas: an upright
// display sees at least 1080 units across, a wide one at least 1080 units high.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/input/input_map.hpp"
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/orientation_placement.hpp"
#include "engine/ui/text.hpp"
#include "ui/captions.hpp"
#include "ui/controls_screen.hpp"
#include "ui/screens/views.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace engine

namespace game {

class GameManager;
class UIController;

namespace menu_style {
using engine::Color;
inline constexpr Color kInk = Color::Hex(0xFFFFFF);
inline constexpr Color kMutedInk = Color(1.0f, 1.0f, 1.0f, 0.72f);
inline constexpr Color kPlate = Color(0.0f, 0.0f, 0.0f, 0.30f);
inline constexpr Color kSolidPlate = Color::Hex(0x161B33);  // a plate text must be read on
inline constexpr Color kShade = Color(0.02f, 0.03f, 0.08f, 0.66f);
inline constexpr Color kCard = Color::Hex(0xF5F6FB);
inline constexpr Color kCardTitle = Color::Hex(0x14182E);
inline constexpr Color kCardText = Color::Hex(0x4A5075);
inline constexpr Color kButton = Color::Hex(0xFFFFFF);
inline constexpr Color kButtonInk = Color::Hex(0x23304A);
inline constexpr Color kCardButton = Color::Hex(0x2E3A66);  // buttons on the light cards
inline constexpr Color kAccent = Color::Hex(0xFF5E7E);
inline constexpr Color kOn = Color::Hex(0x2FBF71);
inline constexpr Color kOff = Color::Hex(0x646B8C);  // white on it reads clearly (5:1)
inline constexpr Color kFocus = Color::Hex(0xFFC940);
}  // namespace menu_style

using Place = engine::OrientationPlacement::Place;

// An element placed one way on an upright display and another on a wide one.
engine::GameObject& Placed(engine::World& world, const std::string& name, engine::GameObject* parent, Place portrait,
                           Place landscape);
// The same place in both orientations.
engine::GameObject& Fixed(engine::World& world, const std::string& name, engine::GameObject* parent, Place place);

// A rounded menu button named `name` (its holder `name`Holder takes the placement) bound to
// `handler`; the button's colours tint `color`. The caption's size is chosen from the button's
// height unless `fontSize` is given (it must fit the smaller of the two placements).
engine::Button& MenuButton(engine::World& world, const std::string& name, engine::GameObject* parent, Place portrait,
                           Place landscape, const std::string& caption, const char* handler,
                           std::function<void()> onClick, engine::Color color = menu_style::kButton,
                           engine::Color ink = menu_style::kButtonInk, float fontSize = 0.0f);

// One button of a screen's layout table. SG_BUTTON(PlayNormal, OnClickPlay) names it once:
// the scene object `PlayNormal` (what the runner and the tests press), bound to the handler
// named "OnClickPlay", which calls UIController::OnClickPlay; a screen's own handler is
// SG_BUTTON_OF(StatsScreen, StatsClose, OnClickStatsClose), which calls the screen's. The last
// columns are the field of the screen's view (`View`) it fills, if any, and a key of the caption
// table for a caption that is not one of the menus' (CaptionKey::None then).
template <class View, class Owner = UIController>
struct ButtonRowOf {
  const char* name;
  const char* handler;
  void (Owner::*call)();
  CaptionKey caption;
  Place portrait;
  Place landscape;
  float fontSize = 0.0f;                   // 0: chosen from the button's height
  engine::Button* View::*field = nullptr;  // the view's field for it, if any
  const char* key = nullptr;               // its caption from the caption table, following the language
};
#define SG_BUTTON(object, handler) #object, #handler, &UIController::handler
#define SG_BUTTON_OF(owner, object, handler) #object, #handler, &owner::handler

// A row's button under `parent` in the menu's colours (`card`: the colours of the light
// cards), bound to its handler; its caption is `caption`, or the caption table's `key`.
engine::Button& RowButton(engine::World& world, engine::GameObject* parent, const char* name, const char* handler,
                          std::function<void()> onClick, CaptionKey caption, const char* key, Place portrait,
                          Place landscape, float fontSize, bool card);

// Builds a row's button, bound to its handler on `owner`, and files it in its field of `view`.
template <class View, class Owner>
engine::Button& BuildButton(engine::World& world, engine::GameObject* parent, const ButtonRowOf<View, Owner>& row,
                            std::type_identity_t<Owner>& owner, std::type_identity_t<View>& view, bool card = false) {
  std::function<void()> onClick;
  if (row.call) onClick = [&owner, call = row.call] { (owner.*call)(); };
  engine::Button& b = RowButton(world, parent, row.name, row.handler, std::move(onClick), row.caption, row.key,
                                row.portrait, row.landscape, row.fontSize, card);
  if (row.field) view.*row.field = &b;
  return b;
}

// What a label says: a caption of the menus or a key of the caption table (with the value for
// its "{}", or the player's key for an action), following the language; or a text as it stands when the label is made:
// a caption in today's language, one of Util's texts, a fixed text.
struct LabelText {
  LabelText(const char* text = "") : fixed(text) {}
  LabelText(std::string text) : fixed(std::move(text)) {}
  LabelText(CaptionKey menuCaption) : caption(menuCaption), follows(true) {}
  static LabelText Once(CaptionKey menuCaption);
  static LabelText Of(const std::string& text);
  static LabelText Key(const char* tableKey, const char* keyValue);
  // A key of the caption table whose "{}" is the player's key (or pad button) for `action`.
  static LabelText Hint(const char* tableKey, engine::ActionId action);
  // The text when the label is made.
  std::string Now() const;

  std::string fixed;
  CaptionKey caption = CaptionKey::None;
  bool follows = false;
  const std::string* live = nullptr;
  const char* key = nullptr;
  const char* value = "";
  bool hint = false;
  engine::ActionId action = 0;
};

// Where a label sits: at one place, at one place upright and another wide, or over its whole
// parent grown by `grow` (negative shrinks).
struct LabelPlace {
  enum class Kind { Fixed, Placed, Filling };
  Kind kind = Kind::Fixed;
  Place portrait{};
  Place landscape{};
  engine::Vec2 grow{0.0f};
  engine::Vec2 shift{0.0f};  // a filling label's offset from its parent's middle
};
LabelPlace At(Place place);
LabelPlace At(Place portrait, Place landscape);
LabelPlace Filling(engine::Vec2 grow = engine::Vec2(0.0f), engine::Vec2 shift = engine::Vec2(0.0f));

struct LabelStyle {
  float fontSize;
  engine::Color color;
  bool bold = false;
  engine::TextAlign align = engine::TextAlign::Center;
  float largest = 0.0f;  // the most it grows to at a larger text size (0: the labels' usual bound)
  bool wrap = true;      // false: one line, however long
};

// One label of a screen's layout table: its object name, what it says, where, how, and the
// field of the screen's view it fills, if any.
template <class View>
struct LabelRowOf {
  std::string name;
  LabelText text;
  LabelPlace place;
  LabelStyle style;
  engine::Text* View::*field = nullptr;
};

// A label under `parent`.
engine::Text& RowLabel(engine::World& world, engine::GameObject* parent, const std::string& name, const LabelText& text,
                       const LabelPlace& place, const LabelStyle& style);

// Builds a row's label and files it in its field of `view`.
template <class View>
engine::Text& BuildLabel(engine::World& world, engine::GameObject* parent, const LabelRowOf<View>& row,
                         std::type_identity_t<View>& view) {
  engine::Text& t = RowLabel(world, parent, row.name, row.text, row.place, row.style);
  if (row.field) view.*row.field = &t;
  return t;
}

// Builds a table's labels under `parent`, top to bottom.
template <class View>
void BuildLabels(engine::World& world, engine::GameObject* parent, const std::vector<LabelRowOf<View>>& rows,
                 std::type_identity_t<View>& view) {
  for (const LabelRowOf<View>& row : rows) BuildLabel(world, parent, row, view);
}
// The same for a label no view keeps.
engine::Text& BuildLabel(engine::World& world, engine::GameObject* parent, const std::string& name,
                         const LabelText& text, const LabelPlace& place, const LabelStyle& style);

// The place of a button on an overlay card, at `y` below the card's top.
Place OnCard(float y, engine::Vec2 size);

// A screen over everything: a shade that keeps presses off what lies beneath and a light card
// in the middle with a title. Hidden until opened.
struct Overlay {
  engine::GameObject* screen;
  engine::GameObject* card;
};
Overlay MakeOverlay(engine::World& world, engine::GameObject* canvas, const std::string& name, const std::string& title,
                    engine::Vec2 cardSize);
// The same with its title from the caption table, following the language.
Overlay MakeOverlay(engine::World& world, engine::GameObject* canvas, const std::string& name, CaptionKey title,
                    engine::Vec2 cardSize);

// An overlay's title from the caption table, following the language.
engine::Text* TitleFromTable(const Overlay& overlay, const char* key);

// A button on an overlay card, at `y` below the card's top.
engine::Button& CardButton(engine::World& world, const std::string& name, engine::GameObject* card, float y,
                           engine::Vec2 size, const std::string& caption, const char* handler,
                           std::function<void()> onClick);

// The three shapes the figure takes, in tap order and in their colours: icon i (`name`0..2) at
// `first` + i * `step` from `parent`'s `anchor`, `size` across.
void ShapeIcons(engine::World& world, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                engine::Vec2 first, engine::Vec2 step, float size);

// Keeps an element of a row of two (its placement) in the middle of the row while the other
// one, `partner` (a button's object, placed by its holder), is hidden, and beside it while it
// shows.
class CentredWhenAlone : public engine::Component {
 public:
  engine::GameObject* partner = nullptr;
  void Update() override;

 private:
  bool captured_ = false;
  float portraitX_[2] = {}, landscapeX_[2] = {};       // beside its partner, alone
  engine::OrientationPlacement* placement_ = nullptr;  // found once: the object keeps it
};

// Keeps a plate (its rectangle's width) as wide as `label`'s text plus `padding` at each end,
// from the text's length: the bold face's advances in em, near enough for a plate behind a
// short hint.
class PlateFitsLabel : public engine::Component {
 public:
  engine::Text* label = nullptr;
  float padding = 24.0f;
  void Update() override;
  static float EstimatedWidth(const std::string& text, float fontSize);

 private:
  std::string fitted_;
};

// Everything the menus put on the scene's canvas, wired into the screen controller: each
// builder makes one screen's view from its tables and hands it over, and the controller's
// views are these (the shared lists, the screen list and the colour sets, it fills as well).
MainMenuView BuildMainMenu(engine::World& world, engine::GameObject& canvas, UIController& ui);
void BuildOverlays(engine::World& world, engine::GameObject& canvas, UIController& ui);
// The statistics screen and the usage-report question (preference_views.cpp).
StatisticsView BuildStatistics(engine::World& world, engine::GameObject& canvas, UIController& ui);
ConsentView BuildConsent(engine::World& world, engine::GameObject& canvas, UIController& ui);
// The controls screen (controls_view.cpp): its view is the screen's own.
ControlsView BuildControls(engine::World& world, engine::GameObject& canvas, UIController& ui);
// The in-game score plate, the pause button and the tutorial hint.
HudView BuildHud(engine::World& world, engine::GameObject& canvas, UIController& ui, GameManager& gm);

}  // namespace game
