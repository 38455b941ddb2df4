#pragma once
#include <functional>
#include <string>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Image;

// The colours a button shows in each of its states.
struct ColorBlock {
  Color normalColor = Color(1, 1, 1, 1);
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color selectedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

// A pressable interface element. `handlerName` names the game operation it is bound to in
// the scene (OnClickPlay, say), so that the headless runner can press it by that name.
//
// Colour states: the button tints its target picture (the Image on its own object unless told
// otherwise) with the colour of its state, multiplied by colorMultiplier, fading over
// fadeDuration real seconds. The tint multiplies the picture's own colour, so a designer's
// colour on the Image stays; code that recolours the Image later is picked up as its new own
// colour. The state is, first match wins: disabled (not interactable, or a group above says
// so), pressed (held by the pointer, or just submitted), selected (has the input focus),
// highlighted (the mouse is over it), normal.
class Button : public Component {
 public:
  using KindClass = Button;
  static constexpr unsigned kKind = kKindButton;
  unsigned KindBits() const override { return kKind; }
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  std::string handlerName;
  std::function<void()> onClick;
  bool interactable = true;
  ColorBlock colors;
  Transition transition = Transition::ColorTint;
  Image* targetGraphic = nullptr;  // null: the Image on this object
  // Keyboard and remote navigation may move the focus here.
  bool navigable = true;
  // What a press sets off answers with a sound of its own: the interface's click is not played.
  bool silentPress = false;

  // Presses the button as a click or the focus service's submit would.
  void Click() {
    if (interactable && isActiveAndEnabled() && onClick) onClick();
  }

  // Interactable itself and under no group that switches interaction off.
  bool IsInteractable() const;
  State CurrentState() const;
  // The tint on the target picture now (fading towards the state's colour).
  Color currentTint() const { return tint_; }

  void Awake() override;
  void Update() override;
  void OnEnable() override { snap_ = true; }
  void OnDisable() override;

  // Focus service side.
  void SetPointerInside(bool inside) { pointerInside_ = inside; }
  void SetPointerDown(bool down) { pointerDown_ = down; }
  // A submit from the keyboard or remote shows the pressed colour for a moment.
  void FlashPressed();

 private:
  Image* Target() const;
  Color StateColor(State state) const;
  void ApplyTint();

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  double pressedUntil_ = -1.0;
  bool snap_ = true;
  Color tint_{1, 1, 1, 1};
  Color fadeFrom_{1, 1, 1, 1};
  Color fadeTo_{1, 1, 1, 1};
  float fadeElapsed_ = 0.0f;
  // The picture's own colour, and what we last wrote over it.
  Color base_{1, 1, 1, 1};
  Color written_{1, 1, 1, 1};
  const Image* baseOf_ = nullptr;
  // The tint `written_` was made with: the same tint over the same picture writes nothing new.
  Color writtenTint_{1, 1, 1, 1};
  bool tintWritten_ = false;
};

}  // namespace engine
