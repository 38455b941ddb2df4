#pragma once
#include <cstdint>
#include <random>

#include "core/game_types.hpp"
#include "engine/scene/component.hpp"
#include "gameplay/shape.hpp"

namespace game {

class CubeElement;
class GameManager;
class RunStarter;

// How the autoplay bot plays; set by the headless runner (or a test) before or during a launch.
struct AutoplayConfig {
  static inline bool enabled = false;
  // Chance per gate that the bot shows a wrong shape on purpose (0 plays perfectly).
  static inline float missRate = 0.0f;
  // Difficulty of the runs the bot starts.
  static inline Difficulties difficulty = Difficulties::Normal;
  // Show a wrong shape at the next gate (the gate ahead, if one is), once; this ends a run
  // that a perfect bot would play for ever.
  static inline bool forceMissNext = false;
  // Seconds (game time) the bot looks at the tutorial before tapping it, as a player reading
  // the help would; the road ahead fills up meanwhile.
  static inline float tutorialDelay = 0.0f;

  // The bot's own draws, apart from the road's, so a miss rate never changes the road.
  static void Seed(std::uint64_t seed) { Rng().seed(seed); }
  static double Draw01() { return static_cast<double>(Rng()() >> 11) * (1.0 / 9007199254740992.0); }
  static void Reset() {
    enabled = false;
    missRate = 0.0f;
    difficulty = Difficulties::Normal;
    forceMissNext = false;
    tutorialDelay = 0.0f;
    Seed(0x5EEDu);
  }

 private:
  static std::mt19937_64& Rng() {
    static std::mt19937_64 rng{0x5EEDu};
    return rng;
  }
};

// Plays the game by tapping, as a player would: starts a run from the menu, taps the tutorial
// once the figure has landed, and before each gate taps until the figure shows the gate's
// shape (or, missRate of the time, a wrong one). A tap is written into this frame's input
// (a mouse press, or a touch beginning on a mobile platform) before anything reads it, so it
// goes the whole way a real tap goes; the bot must therefore be the scene's first updating
// component. At most one tap a frame. Idle while AutoplayConfig::enabled is off.
class AutoplayBot : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  int taps() const { return taps_; }

 private:
  void Tap();
  GameManager* gameManager_ = nullptr;
  RunStarter* runStarter_ = nullptr;
  const CubeElement* decidedFor_ = nullptr;
  SHAPE wanted_ = SHAPE::SPHERE;
  double waitingSince_ = -1.0;
  int taps_ = 0;
};

}  // namespace game
