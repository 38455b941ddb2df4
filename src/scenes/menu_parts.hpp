#pragma once
// Building blocks and the palette of the game scene's menus, shared by the main menu and the
// overlay screens. Sizes are canvas units of a 1080 x 1920 reference canvas: an upright
// display sees at least 1080 units across, a wide one at least 1080 units high.
#include <functional>
#include <string>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/orientation_placement.hpp"
#include "ui/captions.hpp"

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
inline constexpr Color kOff = Color::Hex(0x9AA0B8);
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
// named "OnClickPlay", which calls UIController::OnClickPlay.
struct ButtonRow {
  const char* name;
  const char* handler;
  void (UIController::*call)();
  CaptionKey caption;
  Place portrait;
  Place landscape;
  float fontSize = 0.0f;                           // 0: chosen from the button's height
  engine::Button* UIController::*field = nullptr;  // the controller's field for it, if any
};
#define SG_BUTTON(object, handler) #object, #handler, &UIController::handler

// Builds a row's button under `parent` in the menu's colours (`card`: the colours of the light
// cards), bound to its handler on `ui` and filed in its field.
engine::Button& BuildButton(engine::World& world, engine::GameObject* parent, const ButtonRow& row, UIController& ui,
                            bool card = false);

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
  float portraitX_[2] = {}, landscapeX_[2] = {};  // beside its partner, alone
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

// Everything the menus put on the scene's canvas, wired into the screen controller.
void BuildMainMenu(engine::World& world, engine::GameObject& canvas, UIController& ui);
void BuildOverlays(engine::World& world, engine::GameObject& canvas, UIController& ui);
// The statistics screen and the usage-report question (preference_views.cpp).
void BuildStatistics(engine::World& world, engine::GameObject& canvas, UIController& ui);
void BuildConsent(engine::World& world, engine::GameObject& canvas, UIController& ui);
// The controls screen (controls_view.cpp).
void BuildControls(engine::World& world, engine::GameObject& canvas, UIController& ui);
// The in-game score plate, the pause button and the tutorial hint.
void BuildHud(engine::World& world, engine::GameObject& canvas, UIController& ui, GameManager& gm);

}  // namespace game
