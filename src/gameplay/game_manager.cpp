#include "gameplay/game_manager.hpp"

#include <algorithm>
#include <string>

#include "core/controls.hpp"
#include "core/daily_road.hpp"
#include "core/global_vars.hpp"
#include "core/run_statistics.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/input_touch.hpp"
#include "gameplay/player.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "gameplay/presentation/mix_levels.hpp"
#include "gameplay/presentation/remote_focus.hpp"
#include "replay/race.hpp"
#include "util/util.hpp"

namespace game {

namespace {
engine::Tweens& Tweens() { return engine::Engine::Current().tweens(); }
}  // namespace

void GameManager::Awake() {
  // Today's road: laid from the day's seed, the same for every player; the game's own sequence
  // takes over again when the run is over.
  DailyRoad::active = DailyRoad::pending;
  if (DailyRoad::pending) {
    DailyRoad::pending = false;
    DailyRoad::day = DailyRoad::Today();
    DailyRoad::resumeSeed = engine::Random::Next();
    engine::Random::Seed(DailyRoad::SeedOf(DailyRoad::day));
  }
  nextTargets.clear();
  nextTargets.reserve(32);
  cubePool_.reserve(32);
  player = gameObject().world().FindObjectOfType<Player>();
  if (player) player->DisableAll();
  Util::CleanMemory();
  // The tween engine needs no set-up of its own: it exists with the engine.
  point(0);
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  ShowScoreTexts();
}

void GameManager::Start() {
  // The builder lays its first block now; its first wait still uses the scene's speed.
  StartCoroutine(CreateWorld(this));
  ResetSpeed();
}

void GameManager::OnEnable() {
  InputTouch::OnTouchedDown.Remove(touchSubscription_);
  touchSubscription_ = InputTouch::OnTouchedDown.Add([this] { OnTouchedDown(); });
}

void GameManager::OnDisable() { InputTouch::OnTouchedDown.Remove(touchSubscription_); }

void GameManager::Update() {
  for (const engine::ActionEvent& a : engine::Engine::Current().actions().actions()) {
    // The remote's select button (the shape control) changes the shape too, also after game
    // over; every press of the frame is one step.
    if (a.action == actions::Shape) ChangeShape();
    // A player who leaves the window (another window, minimised) finds the run paused, as if
    // they had pressed pause; it stays paused until they resume.
    const GlobalVars* g = GlobalVars::Instance();
    if (a.action == actions::FocusLost && !gameOver_ && g && g->GamePauseState == PauseState::InGameplay)
      OnClickPause();
  }
}

void GameManager::OnTouchedDown() { ChangeShape(); }

void GameManager::ChangeShape() {
  if (!player) return;
  player->DOShape();
  // Menu taps change the hidden figure too; it only ticks once it stands on the road.
  if (landed_ && !gameOver_) PlaySoundFX_Shape();
  OnShapeChanged.Raise();
}

void GameManager::ShowScoreTexts() {
  if (screen.showScores) screen.showScores(Util::GetExtremeBestScore(), Util::GetBestScore(), Util::GetLastScore());
}

void GameManager::point(int v) {
  if (!textPoint && screen.scoreLabel) textPoint = screen.scoreLabel();
  m_point = v;
  if (textPoint) textPoint->text = std::to_string(v);
  if (engine::Trace::Enabled()) {
    engine::Trace::Fields f;
    f["value"] = v;
    engine::Trace::Emit("score", f);
  }
  if (v >= 1) {
    ++passStreak_;
    PlaySoundFX_DoorOK();
    CheckSpeed();
  }
}

// --- road -------------------------------------------------------------------

namespace {
// The road builder's cadence: one block every w seconds of game time, kept on schedule. A
// wait ends in the first frame at or after its time, so plain waits would each run a little
// long and the builder would fall behind the figure block by block over a long run; here the
// next wait is shortened by what the last one overran. `due` is when the block just placed
// was due (negative: placed as soon as the block limit let it, so nothing is owed).
double NextWait(double& due, float w) {
  const double now = engine::Engine::Current().time().time;
  const double wait = due < 0.0 ? w : std::max(0.0, due + w - now);
  due = now + wait;
  return wait;
}
}  // namespace

engine::Routine GameManager::CreateWorld(GameManager* self) {
  bool firstActivation = true;
  double due = -1.0;
  for (;;) {
    // Depth stretch, along z.
    const int n = engine::Random::Range(self->minNumOfCubeInLine, self->maxNumOfCubeInLine);
    const int stopZ = self->z + n;
    const int activateElementAtPositionZ = engine::Random::Range(self->z + 1, stopZ - 2);
    while (self->z <= stopZ) {
      while (self->GetNumberOfCubeInTheScene() > self->numMaxOfCubeInScene) {
        due = -1.0;
        co_await engine::NextFrame();
      }
      CubeElement* block = self->InstantiateCube(self->x, self->z);
      if (self->z == activateElementAtPositionZ) {
        if (firstActivation) {
          firstActivation = false;  // the first stretch of a scene has no gate
        } else if (block) {
          block->activateElement();
          block->DORotateElement();
        }
      }
      if (block) self->nextTargets.push_back(block);
      const float w = self->timeToMoveOnOneBlock;
      self->z += 1;
      co_await engine::Wait(NextWait(due, w));
    }
    // Width stretch, along x.
    const int m = engine::Random::Range(5, 10);
    const int stopX = self->x + m;
    const int activateElementAtPositionX = engine::Random::Range(self->x + 2, stopX - 2);
    while (self->x <= stopX) {
      while (self->GetNumberOfCubeInTheScene() > self->numMaxOfCubeInScene) {
        due = -1.0;
        co_await engine::NextFrame();
      }
      CubeElement* block = self->InstantiateCube(self->x, self->z);
      if (self->x == activateElementAtPositionX && block) block->activateElement();
      if (block) self->nextTargets.push_back(block);
      const float w = self->timeToMoveOnOneBlock;
      self->x += 1;
      co_await engine::Wait(NextWait(due, w));
    }
  }
}

CubeElement* GameManager::InstantiateCube(int cx, int cz) {
  const engine::Vec3 at(static_cast<float>(-cx), -1.0f, static_cast<float>(-cz));
  CubeElement* cube = nullptr;
  if (!cubePool_.empty()) {
    // The oldest passed block, long out of sight; it animates in as a new one would.
    cube = cubePool_.front();
    cubePool_.erase(cubePool_.begin());
    cube->gameObject().SetActive(true);
    cube->ResetForReuse();
    cube->gameObject().SetPosition(at);
    cube->DOAnimIn(nullptr);
  } else {
    if (!cubePrefab) return nullptr;
    engine::GameObject& o = cubePrefab(gameObject().world());
    o.SetPosition(at);
    cube = o.GetComponent<CubeElement>();
  }
  if (cube && cube->Cube0 && cube->Cube0->sharedMaterial && !RoadColors.empty() && colorIndex >= 0 &&
      colorIndex < static_cast<int>(RoadColors.size()))
    cube->Cube0->material().SetColor(RoadColors[static_cast<std::size_t>(colorIndex)]);
  return cube;
}

void GameManager::RecycleCube(CubeElement& cube) {
  engine::Engine::Current().tweens().KillLinkedTo(cube.gameObject());
  cube.gameObject().SetActive(false);
  cubePool_.push_back(&cube);
}

// Pooled blocks are off the road: not counted.
int GameManager::GetNumberOfCubeInTheScene() const {
  // Blocks come and go only with the world's components and objects: counted again only then
  // (the road's builder asks each frame while it waits for room).
  const engine::World& world = gameObject().world();
  if (world.componentsVersion() != blocksCountedAt_[0] || world.hierarchyVersion() != blocksCountedAt_[1]) {
    blocksCounted_ = world.CountObjectsWith<CubeElement>();
    blocksCountedAt_[0] = world.componentsVersion();
    blocksCountedAt_[1] = world.hierarchyVersion();
  }
  return blocksCounted_ - static_cast<int>(cubePool_.size());
}

engine::Color GameManager::GetRandomShapeColor() const {
  if (shapeColors.empty()) return engine::Color();
  const int i = engine::Random::Range(0, static_cast<int>(shapeColors.size()));
  return shapeColors[static_cast<std::size_t>(i)];
}

void GameManager::SetRoadColor() {
  if (!roadMaterial || colorIndex < 0 || colorIndex >= static_cast<int>(RoadColors.size())) return;
  roadMaterial->SetColor("roadColor", RoadColors[static_cast<std::size_t>(colorIndex)]);
}

void GameManager::SetRoadRandColor() {
  if (RoadColors.empty()) return;
  colorIndex += 1;
  if (colorIndex >= static_cast<int>(RoadColors.size())) colorIndex = 0;
  if (roadMaterial) roadMaterial->SetColor("roadColor", RoadColors[static_cast<std::size_t>(colorIndex)]);
}

// --- the run ----------------------------------------------------------------

void GameManager::OnClickedStart() {
  PlaySoundFX_Start();
  if (!player) return;
  dropStartedAt_ = engine::Engine::Current().time().time;
  player->EnableShadows(false);
  player->DOActivate();
  if (auto* cam = engine::Camera::main()) cam->gameObject().SetParent(nullptr, true);
  engine::GameObject& figure = player->gameObject();
  const engine::Vec3 p = figure.position();
  figure.SetPosition(p + engine::Vec3(0.0f, 10.0f, 0.0f));
  Tweens().Move(figure, p, 1.0f).SetEase(engine::Ease::OutBounce).OnComplete([this] {
    engine::Log::Info("Game Manager ==> OnClickedStart");
    landed_ = true;
    if (player) player->EnableShadows(true);
  });
}

double GameManager::RunClock() const {
  return dropStartedAt_ < 0.0 ? -1.0 : engine::Engine::Current().time().time - dropStartedAt_;
}

void GameManager::TutorialClick() {
  // The tap only counts once the figure stands on its first block, and only once.
  if (!landed_ || running_ || gameOver_) return;
  running_ = true;
  runStartedAt_ = engine::Engine::Current().time().time;
  engine::ShowScreen(TutorialImage, false);
  if (auto* cam = engine::Camera::main(); cam && player) cam->gameObject().SetParent(&player->gameObject(), true);
  DOPlayerMove();
}

void GameManager::DOPlayerMove() {
  if (!player) return;
  engine::GameObject& figure = player->gameObject();
  Tweens().Kill(&figure);
  if (nextTargets.empty()) {
    // The road builder is behind (it never should be in play): step as soon as a block is there.
    if (!waitingForTarget_) {
      waitingForTarget_ = true;
      StartCoroutine(MoveWhenTargetArrives(this));
    }
    return;
  }
  const engine::Vec3 b = nextTargets.front()->gameObject().position();
  Tweens()
      .Move(figure, engine::Vec3(b.x, 0.0f, b.z), timeToMoveOnOneBlock)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] {
        if (!nextTargets.empty()) {
          nextTargets.front()->DOAnimOut(timeToMoveOnOneBlock);
          nextTargets.erase(nextTargets.begin());
        }
        DOPlayerMove();
      });
}

engine::Routine GameManager::MoveWhenTargetArrives(GameManager* self) {
  while (self->nextTargets.empty()) co_await engine::NextFrame();
  self->waitingForTarget_ = false;
  if (!self->gameOver_) self->DOPlayerMove();
}

void GameManager::DOGameOver() {
  engine::Log::Info("==========>> Game Manager <<================ Do Game Over");
  gameOver_ = true;
  passStreak_ = 0;  // the pass sound starts low again
  GlobalVars* g = GlobalVars::Instance();
  if (g) g->GamePauseState = PauseState::StartingPause;
  // Counted before the score is stored, so that its save takes them along. Game time stands
  // still while paused, so pauses are not played time.
  if (RaceRoad::active || (RaceRoad::armed() && RaceRoad::loads == RaceRoad::start().sceneLoad)) {
    // A race: the recorded session's road, on its saved data in memory. The run goes to the
    // race's results only: no difficulty's or day's best, board or statistics.
    RaceRoad::Over(m_point);
    if (DailyRoad::active) engine::Random::Seed(DailyRoad::resumeSeed);
  } else if (DailyRoad::active) {
    // Today's road has a best of the day and a streak of its own; the three difficulties'
    // scores, boards and statistics are not touched.
    DailyRoad::Record(engine::Engine::Current().store(), DailyRoad::day, m_point, DailyRoad::lastWasBest);
    DailyRoad::lastScore = m_point;
    DailyRoad::resultsDue = true;
    engine::Random::Seed(DailyRoad::resumeSeed);
  } else {
    if (g) {
      const double played = running_ ? engine::Engine::Current().time().time - runStartedAt_ : 0.0;
      RunStatistics::RecordRun(g->Difficulty, m_point, played);
    }
    Util::SetLastScore(m_point);
  }
  Util::ShowResults = true;
  ShowScoreTexts();
  ResetSpeed();
  if (auto* audio = AudioManager::Instance()) audio->StopMusic();
  InputTouch::OnTouchedDown.Remove(touchSubscription_);
  Tweens().KillAll(false);
  PlaySoundFX_DoorMiss();
  OnRunOver.Raise(failedGate_);
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    Util::ReloadLevel();
    return;
  }
  // Shake (five 0.1 s swings, ending at 0.9 of the size), then a fast zoom into the figure.
  const float s = cam->orthographicSize;
  Tweens().OrthoSize(*cam, 0.9f * s, kShakeSwing).SetLoops(kShakeSwings, engine::LoopType::Yoyo).OnComplete([cam] {
    const float s2 = cam->orthographicSize;
    engine::Engine::Current().tweens().OrthoSize(*cam, 0.01f * s2, kZoomSeconds).OnComplete([] {
      Util::ReloadLevel();
    });
  });
}

// --- pause ------------------------------------------------------------------

void GameManager::OnClickPause() {
  engine::Engine::Current().time().timeScale = 0.0f;
  if (auto* audio = AudioManager::Instance()) audio->PauseMusic();
  if (GlobalVars* g = GlobalVars::Instance()) g->GamePauseState = PauseState::Paused;
  engine::ShowScreen(PauseScreen, true);
  ButtonSelect(PauseCloseButton);
}

void GameManager::OnClickPauseClose() {
  engine::Engine::Current().time().timeScale = 1.0f;
  if (auto* audio = AudioManager::Instance()) audio->ResumeMusic();
  if (GlobalVars* g = GlobalVars::Instance()) g->GamePauseState = PauseState::InGameplay;
  engine::ShowScreen(PauseScreen, false);
}

void GameManager::ButtonSelect(engine::GameObject* button) { SelectOnTvNextFrame(*this, button); }

// --- sound ------------------------------------------------------------------

void GameManager::PlayEffect(const std::shared_ptr<const engine::AudioClip>& clip, int step,
                             const engine::AudioClip* heard) {
  const GlobalVars* g = GlobalVars::Instance();
  if ((g && !g->soundsOn) || !clip || !audioSource) return;
  audioSource->volume = mix_levels::Effects();
  audioSource->PlayOneShot(heard ? *heard : *clip);
  if (engine::Trace::Enabled()) {
    engine::Trace::Fields f;
    f["clip"] = clip->name;
    if (step >= 0) f["step"] = step;
    engine::Trace::Emit("sfx", f);
  }
}

int GameManager::PassPitchStep() const {
  if (passStreak_ <= 0 || FX_DoorOKSteps.empty()) return 0;
  return std::min(passStreak_ - 1, static_cast<int>(FX_DoorOKSteps.size()) - 1);
}

void GameManager::PlaySoundFX_Start() { PlayEffect(FX_Start); }
void GameManager::PlaySoundFX_DoorMiss() { PlayEffect(FX_DoorMiss); }
void GameManager::PlaySoundFX_DoorOK() {
  // Each gate in a row a semitone higher; the trace names it as the pass sound with its step.
  const int step = PassPitchStep();
  const engine::AudioClip* heard = step > 0 ? FX_DoorOKSteps[static_cast<std::size_t>(step)].get() : nullptr;
  PlayEffect(FX_DoorOK, FX_DoorOKSteps.empty() ? -1 : step, heard);
}
void GameManager::PlaySoundFX_Reward() { PlayEffect(FX_Reward); }
void GameManager::PlaySoundFX_NewCharacter() { PlayEffect(FX_NewCharacter); }
void GameManager::PlaySoundFX_Shape() { PlayEffect(FX_Shape); }

void GameManager::CelebrateNewBest() {
  PlaySoundFX_Reward();
  // The results music rises once the reward has rung out.
  const GlobalVars* g = GlobalVars::Instance();
  if (FX_Reward && (!g || g->soundsOn))
    if (auto* audio = AudioManager::Instance()) audio->HoldMusicFor(FX_Reward->Seconds() * AudioManager::kStingHeard);
  OnNewBest.Raise();
}

}  // namespace game
