#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/event.hpp"
#include "engine/math/types.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "gameplay/run_screen.hpp"

namespace engine {
class AudioSource;
class GameObject;
class Material;
class Text;
class World;
}  // namespace engine

namespace game {

class CubeElement;
class Player;

// Runs one game of the endless road: builds the zig-zag road ahead of the figure, moves the
// figure block by block at the current speed, keeps the score, hands every point to the speed
// rules, ends the run at a wrong gate, pauses and resumes. The game scene is reloaded after
// every run, so each run starts with a fresh one.
//
// Geometry: the block of grid cell (x, z) stands at (-x, -1, -z); the figure travels at
// height 0, one unit above the block centres.
class GameManager : public engine::Component {
 public:
  // Game over: the camera's shake (swings of kShakeSwing seconds), then its zoom; the scene
  // reloads on the results when the zoom ends.
  static constexpr float kShakeSwing = 0.1f;
  static constexpr int kShakeSwings = 5;
  static constexpr float kZoomSeconds = 1.0f;
  static constexpr float kGameOverSeconds = kShakeSwing * kShakeSwings + kZoomSeconds;

  // The block template: builds one block (with its CubeElement) and returns its root.
  using CubePrefab = std::function<engine::GameObject&(engine::World&)>;

  CubePrefab cubePrefab;
  int numMaxOfCubeInScene = 10;
  int minNumOfCubeInLine = 4;
  int maxNumOfCubeInLine = 7;
  std::vector<engine::Color> RoadColors;
  int colorIndex = 0;
  // Seconds per block step; the road builder lays blocks at the same pace. ResetSpeed sets
  // the run's value; the builder's very first wait uses the scene's.
  float timeToMoveOnOneBlock = 0.34f;
  int PostIncrement = 50;
  engine::Color goodShapeColor;
  engine::Color playerColor;
  std::vector<engine::Color> shapeColors;
  engine::Text* textPoint = nullptr;
  std::shared_ptr<const engine::AudioClip> FX_Start, FX_DoorMiss, FX_DoorOK, FX_Reward, FX_NewCharacter;
  // The pass sound a semitone higher per gate passed in a row: entry i is i semitones up
  // (entry 0 is FX_DoorOK itself). The climb stops at the last entry.
  std::vector<std::shared_ptr<const engine::AudioClip>> FX_DoorOKSteps;
  // The soft tick of a shape change during a run.
  std::shared_ptr<const engine::AudioClip> FX_Shape;
  engine::AudioSource* audioSource = nullptr;
  int m_point = 0;
  engine::GameObject* TutorialImage = nullptr;
  bool CheckedStartSpeed = false;
  std::shared_ptr<engine::Material> roadMaterial;
  Player* player = nullptr;
  std::vector<CubeElement*> nextTargets;  // blocks the figure has still to visit, in road order
  int x = 0;
  int z = 0;
  int scoreCount = 0;
  int speedIndex = 0;
  bool ScorePast20 = false;
  int PostSpeedCount = 0;
  engine::Text* SpeedText = nullptr;
  engine::GameObject* PauseScreen = nullptr;
  engine::GameObject* PauseCloseButton = nullptr;
  // What the run asks of the screens (the score label, the menu's score texts), wired by the
  // scene builder.
  RunScreen screen;

  // The run's score.
  int point() const { return m_point; }
  void point(int v);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnTouchedDown();
  void OnClickedStart();
  void TutorialClick();
  void DOPlayerMove();
  void DOGameOver();
  void ResetSpeed();
  void CheckSpeed();
  void OnClickPause();
  void OnClickPauseClose();
  void ButtonSelect(engine::GameObject* button);
  // A block at grid cell (x, z): a passed one from the pool when there is one, so laying a
  // block allocates nothing once the run is under way; otherwise a new one from the template.
  CubeElement* InstantiateCube(int x, int z);
  // A passed block, at the end of its exit, kept for a later InstantiateCube.
  void RecycleCube(CubeElement& cube);
  int GetNumberOfCubeInTheScene() const;
  void SetRoadColor();
  void SetRoadRandColor();
  engine::Color GetRandomShapeColor() const;
  void PlaySoundFX_Start();
  void PlaySoundFX_DoorMiss();
  void PlaySoundFX_DoorOK();
  void PlaySoundFX_Reward();
  void PlaySoundFX_NewCharacter();
  void PlaySoundFX_Shape();

  // The figure's next shape, for a tap or a press (with the tick once the figure is on the road).
  void ChangeShape();
  // Gates passed in a row in this run; a wrong gate ends the streak.
  int passStreak() const { return passStreak_; }
  // The semitone step the pass sound plays at for the streak so far.
  int PassPitchStep() const;

  // What the run's look and sound effects answer to. OnGatePassed comes before the gate takes
  // its pass colour; OnRunOver after the game-over steps have begun, with the gate the run
  // ended at (null when it ended otherwise); OnShapeChanged after every shape change.
  engine::Event<CubeElement&> OnGatePassed;
  engine::Event<CubeElement*> OnRunOver;
  engine::Event<> OnShapeChanged;
  engine::Event<> OnNewBest;
  // The results of a run that set a new best: the reward sound and the celebration.
  void CelebrateNewBest();
  // The figure met this gate with the wrong shape (the Player tells just before DOGameOver).
  void NoteFailedGate(CubeElement* gate) { failedGate_ = gate; }
  CubeElement* failedGate() const { return failedGate_; }

  // True once the start drop has landed the figure on its first block.
  bool landed() const { return landed_; }
  // True from the tutorial tap on: the figure runs.
  bool running() const { return running_; }
  // True once the wrong gate has ended this run (the scene reloads soon after).
  bool gameOver() const { return gameOver_; }
  // Game seconds since the start drop began (-1 before it): the clock a run's figure path is
  // kept on, so two runs of one road line up from the drop whatever their taps.
  double RunClock() const;

 private:
  static engine::Routine CreateWorld(GameManager* self);
  static engine::Routine MoveWhenTargetArrives(GameManager* self);

  // Speed rules (speed_rules.cpp, on speed_model).
  void ColorCount();
  void WriteReadout(int index, float speed);
  void WarnTableOnce(std::string_view table, int entry);

  // Plays `heard` (or the clip itself) and traces it under the clip's name, with its pitch step
  // when it has one.
  void PlayEffect(const std::shared_ptr<const engine::AudioClip>& clip, int step = -1,
                  const engine::AudioClip* heard = nullptr);
  void ShowScoreTexts();

  int touchSubscription_ = 0;  // on InputTouch::OnTouchedDown
  bool landed_ = false;
  bool running_ = false;
  double runStartedAt_ = 0.0;           // game time of the tutorial tap
  double dropStartedAt_ = -1.0;         // game time of the start drop, -1 before it
  std::vector<CubeElement*> cubePool_;  // passed blocks, switched off, waiting to be laid again
  // The blocks counted in the world, and the world's versions they were counted at.
  mutable int blocksCounted_ = 0;
  mutable std::uint64_t blocksCountedAt_[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
  bool gameOver_ = false;
  bool waitingForTarget_ = false;
  int passStreak_ = 0;
  CubeElement* failedGate_ = nullptr;
  std::array<std::string_view, 8> warnedTables_{};  // names are string literals
  std::size_t warnedCount_ = 0;
};

}  // namespace game
