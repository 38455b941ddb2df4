#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/input/input_state.hpp"
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

class Button;
class GameObject;

// A component that wants to hear when its object receives (or loses) the input focus.
class SelectHandler {
 public:
  virtual void OnSelect() = 0;
  virtual void OnDeselect() {}

 protected:
  ~SelectHandler() = default;
};

// A component that takes a navigation move itself while its object has the focus (a slider
// steps its value on left and right); the focus stays where it is then.
class MoveHandler {
 public:
  // True when the move was taken.
  virtual bool OnMove(NavDirection direction) = 0;

 protected:
  ~MoveHandler() = default;
};

// The interface's current selection (the input focus a television remote moves between
// buttons) and the pointer's way into the interface. The last one enabled is current; one
// made to survive scene loads serves every scene.
//
// Each frame, on the current one:
// - a mouse press or touch lands on the topmost raycast target under it (an Image with
//   raycastTarget, or a Button) and goes to the Button on that object or above it; that
//   button takes the focus and shows its pressed colour, and releasing over the same button
//   clicks it. A press on no button clears the focus.
// - the mouse over a button highlights it (not on touch screens).
// - a navigation direction (arrow keys, d-pad) goes first to a MoveHandler on the focused
//   object; when none takes it, it moves the focus to the nearest interactable
//   button that way, by the rectangles on screen; with nothing focused it goes to
//   firstSelectedGameObject, or to the top-left button shown.
// - button 0 (Enter, Space, remote select) clicks the focused button, and takes that select
//   (InputMap::Take): no reader after it answers the same select.
// With an input root set, only what lies under it takes the pointer, the navigation and
// button 0: a screen open over others keeps them from its input (a focus left behind on one
// of them is not pressed, and navigation starts again inside the root).
// Selecting an object tells its SelectHandler components; selecting the object that already
// has the focus does nothing. The focus moving to an object is traced (`focus`, name).
class EventSystem : public Component {
 public:
  static EventSystem* current() { return enabled_.empty() ? nullptr : enabled_.back(); }

  GameObject* currentSelectedGameObject() const { return selected_; }
  // The focus came with a mouse or touch press, not from the keys or a remote: a button
  // shows no focus ring then (the pointer shows where it is).
  bool focusFromPointer() const { return focusFromPointer_; }
  void SetSelectedGameObject(GameObject* selected);
  // An object that is being removed loses the focus (and any press or hover).
  void Forget(const GameObject& object);
  // The world calls this for every object it removes.
  static void ForgetEverywhere(const GameObject& object);

  // Raised after the focus moved (SelectHandlers first), with the object that has it now; a
  // listener that moves the focus again ends this round.
  Event<GameObject*> onFocusChanged;
  // Raised after a button was pressed by the pointer or by a submit, once its handler has run.
  Event<Button&> onClicked;

  // Where navigation starts when nothing has the focus.
  GameObject* firstSelectedGameObject = nullptr;

  // Only buttons under this object take input; null for every button.
  GameObject* inputRoot = nullptr;
  bool InInputScope(const GameObject* object) const;

  // The pointer is over an interface element this frame (gameplay may ignore taps there).
  bool pointerOverUi() const { return pointerOverUi_; }
  GameObject* pressedObject() const { return pressed_; }
  // Where the pointer is now (the mouse, or the finger holding a press), in display pixels.
  Vec2 pointerPosition() const { return pointer_; }
  GameObject* hoveredObject() const { return hovered_; }

  // Moves the focus one step as the navigation input would (tests, tools).
  void Navigate(NavDirection direction);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Candidate {
    Button* button;
    UiRect rect;
  };
  void Survey(Vec2 display, bool wantPointer, Vec2 pointer);
  Button* ButtonAt(const GameObject* target) const;
  void SetHovered(GameObject* object);
  void PointerDown(Vec2 position, Vec2 display);
  void PointerUp(Vec2 position, Vec2 display);
  // Clicks the focused button; false when there was none to click.
  bool Submit();
  void TraceFocus(GameObject* object);

  static inline std::vector<EventSystem*> enabled_;
  GameObject* selected_ = nullptr;
  GameObject* lastTraced_ = nullptr;
  GameObject* pressed_ = nullptr;
  GameObject* hovered_ = nullptr;
  long long pressFinger_ = -1;  // the touch holding the press; -1 for the mouse
  bool touchPress_ = false;
  bool pointerOverUi_ = false;
  bool focusFromPointer_ = false;
  Vec2 pointer_{0.0f};

  // Filled by Survey, reused every frame.
  UiLayout layout_;
  std::vector<Candidate> candidates_;
  const GameObject* topTarget_ = nullptr;
  bool topInteractable_ = false;  // no group on the way to it fades or switches input off
};

}  // namespace engine
