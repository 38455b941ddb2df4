#pragma once
#include <cstdint>
#include <random>

#include "core/game_types.hpp"
#include "engine/engine.hpp"
#include "engine/scene/component.hpp"
#include "gameplay/shape.hpp"

namespace game {

class CubeElement;
class GameManager;
class UIController;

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
  // Seconds (game time) the bot looks at its results before playing again.
  static inline float resultsDelay = 0.0f;
  // A player's pace, in game seconds (0: the bot sees every gate at once and taps every frame).
  // Each new gate is acted on after a reaction drawn between half and one and a half of this,
  // and taps come at most a third of it apart: at high speed a gate can come before the right
  // shape, as it does for a player.
  static inline float reaction = 0.0f;

  // The bot's own draws, apart from the road's, so a miss rate never changes the road.
  static void Seed(std::uint64_t seed) { Rng().seed(seed); }
  static double Draw01() { return static_cast<double>(Rng()() >> 11) * (1.0 / 9007199254740992.0); }
  static void Reset() {
    enabled = false;
    missRate = 0.0f;
    difficulty = Difficulties::Normal;
    forceMissNext = false;
    tutorialDelay = 0.0f;
    resultsDelay = 0.0f;
    reaction = 0.0f;
    Seed(0x5EEDu);
  }

 private:
  static std::mt19937_64& Rng() {
    static std::mt19937_64 rng{0x5EEDu};
    return rng;
  }
};

// Plays the game as a player would, through the real input: presses the difficulty button on
// the main menu, taps the tutorial once the figure has landed, before each gate taps until
// the figure shows the gate's shape (or, missRate of the time, a wrong one), and on the
// results screen presses replay (or goes back to the menu to change difficulty). A button
// press is a pointer going down in one frame and up in the next, written into the frame's input
// before any component reads it (the bot works as a frame service). Idle while
// AutoplayConfig::enabled is off.
class AutoplayBot : public engine::Component, public engine::FrameService {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  int taps() const { return taps_; }

 private:
  // Presses the shown button of that name; false when no press would reach it now.
  bool Press(const char* name);
  // A pointer press at `at`; with `release`, up again in the next frame (a click).
  void Tap(engine::Vec2 at, bool release);
  void PlayRun();
  GameManager* gameManager_ = nullptr;
  const CubeElement* decidedFor_ = nullptr;
  SHAPE wanted_ = SHAPE::SPHERE;
  double actFrom_ = 0.0;     // game time the bot acts on the current gate from
  double lastTap_ = -1.0e9;  // game time of its last shape tap
  double waitingSince_ = -1.0;
  double resultsSince_ = -1.0;
  bool releasePending_ = false;
  engine::Vec2 releaseAt_{0.0f};
  int taps_ = 0;
};

}  // namespace game
