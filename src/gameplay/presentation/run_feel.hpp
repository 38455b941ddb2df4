#pragma once
#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class GameObject;
class Image;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class CubeElement;
class GameManager;

// How a run looks when things happen: a passed gate flashes white, pops and bursts into a few
// bits of its colour, the score pops; at game over the screen flashes red and, after the
// camera's hit-stop, the figure breaks apart into fragments; the end of the game over darkens
// and the scene that opens on the results fades in from the same dark instead of cutting
// (with "Reduce motion" there is no zoom: a plain fade). Every bit comes from a fixed
// pool made with the scene, so a run allocates nothing for them. "Reduce motion" turns off the
// flashes, pops and fragments (the fade-in stays, softer).
class RunFeel : public engine::Component {
 public:
  static constexpr int kPoolSize = 48;
  static constexpr int kPassBits = 12;
  static constexpr int kBreakBits = 26;
  static constexpr int kCelebrationBits = 40;
  static constexpr float kFlashSeconds = 0.3f;
  static constexpr float kFadeInSeconds = 0.45f;
  static constexpr float kFadeOutSeconds = 0.35f;  // the game over's end, darkening

  // A full-screen plate over everything (the builder makes it, last on the canvas).
  engine::Image* overlay = nullptr;

  void Awake() override;
  void Update() override;

  int BitsFlying() const;
  // The overlay's strength now (0: clear).
  float OverlayAlpha() const;
  // How dark the change from a run to its results gets (the game over ends there, the results
  // start there).
  static float DarkAlpha();
  bool FigureBroken() const { return broken_; }
  bool Celebrated() const { return celebrated_; }

 private:
  struct Bit {
    engine::GameObject* object = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::Vec3 velocity{0.0f};
    engine::Vec3 spin{0.0f};
    // Its turn, spun on each frame by the turn of one frame's spin (worked out again only when the
    // frame time changes: the clock steps evenly), not read back from its rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat step{1.0f, 0.0f, 0.0f, 0.0f};
    float stepDt = -1.0f;
    float age = 0.0f;
    float life = 0.0f;
    float size = 0.0f;
  };

  void OnPassed(CubeElement& gate);
  void OnOver(CubeElement* gate);
  // `count` bits of that colour flying out from `from` units around `at`.
  void Burst(engine::Vec3 at, engine::Color color, int count, float speed, float size, float life, float from);
  void BreakFigure();
  void Celebrate();
  float Rand();  // [0, 1), its own sequence: the road's draws stay as they were

  GameManager* gm_ = nullptr;
  std::array<Bit, kPoolSize> bits_{};
  int flying_ = 0;  // bits shown
  int next_ = 0;
  std::uint32_t seed_ = 0x2545F491u;

  // The gate that flashed last and its pop.
  engine::Material* flashMaterial_ = nullptr;
  engine::GameObject* popObject_ = nullptr;
  engine::Color flashTo_;
  float flashAge_ = -1.0f;
  // The score's pop.
  engine::GameObject* score_ = nullptr;
  float scoreAge_ = -1.0f;
  // Game over.
  bool over_ = false;
  float overAge_ = 0.0f;
  bool broken_ = false;
  bool celebrated_ = false;
  CubeElement* failedGate_ = nullptr;
  // The overlay: colour, and its strength fading from `overlayFrom_` over `overlayTime_`.
  engine::Color overlayColor_;
  float overlayFrom_ = 0.0f;
  float overlayTime_ = 0.0f;
  float overlayAge_ = -1.0f;
};

}  // namespace game
