#pragma once
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class Camera;
}

namespace game {

class CubeElement;
class GameManager;

// Frames the run: keeps the figure low in the view with the road it runs up above it, the next
// gates in view and everything as large as that allows, for whatever shape the display has (a
// desktop window can be resized, a tablet turned). The view eases after what it frames rather
// than jumping.
//
// At game over it holds still for a moment (the hit-stop), then shakes with the run's trauma
// (it decays; the shake follows smooth noise, not a jitter), settles between the figure and the
// gate it met, and lets the game-over zoom close in only so far that both stay whole in view.
// The game-over zoom itself drives the camera's size; this only sets where the drawn view
// stops (the camera's minimum size).
class CameraFit : public engine::Component {
 public:
  // The pause before the game-over shake starts, and how long the trauma takes to die away.
  static constexpr float kHitStop = 0.12f;
  static constexpr float kTraumaDecayPerSecond = 1.4f;
  // The largest shake, as a share of the view's short side, and its largest roll (degrees).
  static constexpr float kShakeShare = 0.035f;
  static constexpr float kShakeRollDegrees = 2.0f;
  static constexpr float kShakeHz = 16.0f;

  void Awake() override;
  void Update() override;

  // The trauma now (0 to 1): the shake's strength is its square.
  float trauma() const { return trauma_; }
  // The view size that keeps the figure and the gate it met whole at game over (0 before).
  float safeSize() const { return safeSize_; }
  // Where the view's centre is, in view units from the figure.
  engine::Vec2 offset() const { return offset_; }

  // The view-unit box (min, max) that a gate block and its panel cover, relative to `from`.
  static void GateBox(const CubeElement& gate, engine::Vec3 from, engine::Vec2& lo, engine::Vec2& hi);
  // The same for the figure standing at `from`.
  static void FigureBox(engine::Vec2& lo, engine::Vec2& hi);

 private:
  // Where the run's view wants to be: its centre in view units from the figure, and its size.
  struct Target {
    engine::Vec2 offset;
    float size;
  };
  Target Frame(float aspect) const;
  void GameOverFrame(float aspect, float dt);
  void Place();

  engine::Camera* camera_ = nullptr;
  GameManager* gm_ = nullptr;
  float aspect_ = 0.0f;
  float size_ = 0.0f;  // the framing's own size, eased
  engine::Vec2 offset_{0.0f};
  engine::Vec2 shake_{0.0f};
  float roll_ = 0.0f;
  // Game over.
  bool over_ = false;
  float overFor_ = 0.0f;
  float sizeAtOver_ = 0.0f;
  float safeSize_ = 0.0f;
  float trauma_ = 0.0f;
};

}  // namespace game
