#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gameplay/figure_path.hpp"
#include "replay/recording.hpp"

namespace engine {
class Engine;
class HeadlessPlatform;
}  // namespace engine

namespace game {

class FigureTrail;
class GameManager;

// A race against a recorded run: the recorded session is played back, undrawn, up to the frame
// its last run's start drop began; from there the player plays that run's road live, with the
// recorded figure running beside them as a ghost. The road ahead of a run is laid from the
// game's randomness as it stands at the drop, drawn by the road builder alone in a fixed order
// (stretch lengths, gate places, gate shapes and colours); what the player does moves the
// figure sooner or later along it, never changes it.
//
// The run raced, as the study of its recording found it.
struct RaceStart {
  int frame = -1;                          // frame of the recording (from the menu's first) its drop began in
  int sceneLoad = 0;                       // which load of the game scene (from 1) played it
  std::uint64_t road = 0;                  // the road's randomness at that frame (RoadMark)
  std::shared_ptr<const FigurePath> path;  // where its figure went; its score
};

class RaceRoad {
 public:
  using Start = RaceStart;

  // This launch races `start`: every load of the game scene carries a ghost, and the one that
  // plays the raced run shows it (with the ghost setting on).
  static void Arm(Start start);
  static const Start& start() { return start_; }
  static bool armed() { return armed_; }
  // This launch studies a recording: every load of the game scene takes its figure's path down.
  static inline bool studying = false;
  // Loads of the game scene so far (counted while armed or studying).
  static inline int loads = 0;
  // The scene being played is the raced run's, and its road is the recorded one (false once a
  // check at the drop found otherwise).
  static inline bool active = false;
  // The raced run's score, for its results; the results on screen are the race's.
  static inline int lastScore = 0;
  static inline bool resultsDue = false;

  // Called as the game scene is built: counts it and tells whether it plays the raced run.
  static void OnGameSceneBuilt();
  // The first frame after the raced run's drop, before it updates (`frame` as the recording
  // counts them): the race is on when the drop came in its recorded frame onto the recorded road.
  // Returns false (and shows no ghost from then on) when it did not.
  static bool CheckAtDrop(const GameManager* manager, int frame);
  // The race's run has ended with `score`.
  static void Over(int score);
  // A fresh launch.
  static void ResetStatics();

 private:
  static inline Start start_;
  static inline bool armed_ = false;
};

// What marks the road at a moment: the game's randomness (its next number, drawn by nobody)
// with the blocks laid so far.
std::uint64_t RoadMark(const GameManager& manager);

// Follows a recorded session as it is played (any engine: the window's, the runner's, a
// test's), for a race: the frame of each run's start drop and the figure path of each run that
// ended. Its scenes must be built with RaceRoad::studying set (they take their paths down).
class RaceStudy {
 public:
  // The engine's scene callback hands on to this, after the replay's.
  void OnSceneLoaded(engine::Engine& engine, const std::string& name);
  // Each frame once its input is in and before anything updates, with that frame's number
  // (ReplayTape::Frame): the game stands as the frame before left it.
  void BeforeUpdates(engine::Engine& engine, int frame);
  // The last run that ended, as a race's start; false when no run ended.
  bool Last(RaceRoad::Start& out) const;

 private:
  GameManager* manager_ = nullptr;
  RaceRoad::Start current_, finished_;
};

// Plays `run` of `recording` through on a headless engine of its own, undrawn, as the window's
// replay plays it, and finds what a race of its last finished run needs. `prepare` applies the
// recording's settings (and any the player gave) after a fresh launch state and sets up the
// headless platform as the caller's runs have it. One clear line in `error` when the recording
// is of other game data, went otherwise than recorded, or holds no finished run. Leaves a fresh
// launch state behind. No other engine may exist meanwhile.
bool StudyRace(const Recording& recording, const RecordedRun& run,
               const std::function<bool(engine::HeadlessPlatform&, std::string&)>& prepare, RaceRoad::Start& out,
               std::string& error);

}  // namespace game
