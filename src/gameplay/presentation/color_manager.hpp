#pragma once
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// Recolours buttons from the colour sets picked by the player's colour setting
// (GlobalVars::ColorIndex). Same instance rule as HighlightManager.
class ColorManager : public engine::Component {
 public:
  static ColorManager* Instance() { return _instance; }
  static bool created() { return created_; }
  static void ResetStatics() {
    _instance = nullptr;
    created_ = false;
  }

  std::vector<engine::Color> ButtonColors;
  std::vector<engine::Color> HighlightButtonColors;
  std::vector<engine::Color> InsideButtonColors;
  std::vector<engine::GameObject*> ButtonsToChange;  // each with a button and an image
  std::vector<engine::Button*> InsideButtonsToChange;

  void Awake() override;
  void OnDestroy() override;
  void ChangeColors();

 private:
  static inline ColorManager* _instance = nullptr;
  static inline bool created_ = false;
};

}  // namespace game
