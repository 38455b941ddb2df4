#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/controls.hpp"
#include "engine/input/input_state.hpp"
#include "engine/scene/component.hpp"
#include "ui/screens/screen.hpp"
#include "util/util.hpp"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The controls screen's rows and what happens on it: a row pressed waits for the next key,
// mouse button or pad button, which the row's action then gets (or loses, when it had it, or
// takes from another action); the line under the rows says what happened or why not. Every
// change is in the input map at once and in the store.
class ControlsPanel : public engine::Component {
 public:
  struct Row {
    engine::ActionId action = 0;
    engine::Button* button = nullptr;
    engine::Text* bindings = nullptr;
  };
  std::vector<Row> rows;  // in ControlActions() order
  engine::Text* status = nullptr;

  // Waits for the press to bind to the row's action (a second row pressed waits for that one).
  void Listen(std::size_t row);
  void StopListening();
  bool listening() const { return listening_ >= 0; }
  // Back to the controls the game ships.
  void Reset();
  // Every row's bindings as they are now, with the glyphs of the pad in hand.
  void Refresh();

  void Update() override;
  void OnDisable() override { StopListening(); }

 private:
  void Apply(engine::InputDevice device, int code);
  void ShowStatus();

  int listening_ = -1;
  // What the status line says: the last outcome, kept so it follows the language.
  enum class Said { Nothing, HowTo, Waiting, Outcome, Reset };
  Said said_ = Said::HowTo;
  BindOutcome outcome_{BindResult::Cancelled};
  engine::ActionId action_ = 0;
  engine::Binding binding_{};
  std::uint32_t revision_ = 0;
  engine::PadKind pad_ = engine::PadKind::None;
  Util::LanguageType language_ = Util::LanguageType::ENGLISH;
};

// The caption key of an action's row ("controls.shape").
const char* ControlCaptionKey(engine::ActionId action);

// What the controls screen is made of: its panel of rows (the builder makes it).
struct ControlsView {
  ControlsPanel* panel = nullptr;
};

// Opened from the settings screen, in its place; closing (or back) goes back to it.
class ControlsScreen final : public Screen {
 public:
  using Screen::Screen;
  engine::GameObject* Root() const override;
  void Back() override { Close(); }
  void Open();
  void Close();
  void OnClickControlsClose() { Close(); }
  void OnClickControlsReset();

  ControlsView view;
};

}  // namespace game
