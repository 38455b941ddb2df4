#pragma once
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// An orthographic camera looking along its object's forward (-Z) axis.
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half the view height in world units
  // The drawn view is never smaller than this (0: no floor). A zoom may take
  // orthographicSize on down; what is shown stops here, so the view never closes in so far
  // that one surface fills it.
  float minOrthographicSize = 0.0f;
  Color backgroundColor = Color::Hex(0x203040);
  float nearClip = -100.0f;
  float farClip = 200.0f;
  // The background is a soft vertical gradient around backgroundColor: this much lighter at
  // the top of the view and as much darker at the bottom (0: one flat colour).
  float backgroundGradient = 0.0f;
  // Lit surfaces below world height fadeStartY melt into the background, wholly by fadeEndY,
  // so tall things can run off into the distance (off while fadeEndY >= fadeStartY).
  float fadeStartY = 0.0f;
  float fadeEndY = 0.0f;
  bool isMain = true;

  // Half the height of the view as drawn.
  float ViewSize() const { return orthographicSize > minOrthographicSize ? orthographicSize : minOrthographicSize; }

  // The main camera: the last enabled camera marked main.
  static Camera* main();
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline Camera* main_ = nullptr;
};

}  // namespace engine
