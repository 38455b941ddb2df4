#pragma once
#include <array>
#include <memory>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "gameplay/figure_path.hpp"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace game {

class GameManager;

// Takes today's run's figure path down, from the start drop to the wrong gate; a run that sets
// the day's best leaves it on the ghost board for the next go at the road.
class FigureTrail : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  // The path so far, ended now (the same one on every later call).
  std::shared_ptr<const FigurePath> Finish();

 private:
  void Take();
  GameManager* gm_ = nullptr;
  FigurePathRecorder recorder_;
  double lastClock_ = -1.0;
  SHAPE lastShape_ = SHAPE::SPHERE;
  std::shared_ptr<const FigurePath> finished_;
};

// The best run of today's road, or the run raced, drawn as a translucent figure where and as it
// was at the same moment of its run: from the landing, in step with the game clock, fading out
// where that run ended. Only on the road it was played on (the day and the game data; a race's
// recorded road), only while the ghost setting is on.
class FigureGhost : public engine::Component {
 public:
  // The ghost's shape objects, by SHAPE, and their one material.
  std::array<engine::GameObject*, 3> shapes{};
  std::shared_ptr<engine::Material> material;
  engine::Color color;  // its colour, alpha included, before any fade

  static constexpr float kFadeSeconds = 0.5f;

  void Start() override;
  void Update() override;

  // What it follows (none: no ghost on this road).
  const std::shared_ptr<const FigurePath>& path() const { return path_; }
  // Shown this frame, at its position, in shape().
  bool shown() const { return shown_; }
  SHAPE shape() const { return shape_; }

 private:
  void Show(bool on, SHAPE shape, float alpha);
  GameManager* gm_ = nullptr;
  std::shared_ptr<const FigurePath> path_;
  std::size_t cursor_ = 0;
  bool shown_ = true;
  bool raced_ = false;  // the raced run's ghost (its road is checked at the drop)
  SHAPE shape_ = SHAPE::SPHERE;
  float alpha_ = -1.0f;
};

// The hash of the game data this scene plays with (the road's tables), as a path keeps it.
std::string SceneContent(engine::Component& in);

}  // namespace game
