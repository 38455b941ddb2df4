/*
 * Finds the last raceable run in a recorded session and keeps the state for racing it live.
 * StudyRace plays the session through on a headless engine while RaceStudy notes the drop frame
 * and road mark of each game scene load and, when a run ends at a gate, its figure path. The
 * result is a RaceStart, which Arm takes for the race itself. From then on RaceRoad counts scene
 * loads to find the one to race, and CheckAtDrop compares that load's drop with the recorded one.
 * RaceRoad's state is static, so the study and the race share it.
 */
#include "replay/race.hpp"

#include <memory>
#include <utility>

#include "engine/core/random.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/settings_store.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/ghost.hpp"
#include "replay/replay_tape.hpp"
#include "scenes/launch_state.hpp"
#include "scenes/scene_catalog.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace game {

// Sets the load count back to zero, so it has to come before the game scene is built: sceneLoad
// counts from 1.
void RaceRoad::Arm(Start start) {
  start_ = std::move(start);
  armed_ = true;
  loads = 0;
  active = false;
}

void RaceRoad::OnGameSceneBuilt() {
  if (!armed_ && !studying) return;
  ++loads;
  // With sceneLoad 2, the first load leaves this false, the second sets it and a third clears it
  // again. During a study without Arm it stays false.
  active = armed_ && loads == start_.sceneLoad;
}

bool RaceRoad::CheckAtDrop(const GameManager* manager, int frame) {
  const bool same =
      manager && frame == start_.frame + 1 && manager->RunClock() > 0.0 && active && RoadMark(*manager) == start_.road;
  active = same;
  if (same) {
    GoogleAnalyticsController::reportRaceScreen();
    FCMController::reportRaceScreen();
  }
  return same;
}

void RaceRoad::Over(int score) {
  lastScore = score;
  resultsDue = true;
  active = false;
}

void RaceRoad::ResetStatics() {
  start_ = Start{};
  armed_ = false;
  studying = false;
  loads = 0;
  active = false;
  lastScore = 0;
  resultsDue = false;
}

std::uint64_t RoadMark(const GameManager& manager) {
  // The blocks laid so far move the mark too: two roads at the same point of the sequence but
  // laid to another length are not the same road.
  const auto x = static_cast<std::uint64_t>(static_cast<std::uint32_t>(manager.x));
  const auto z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(manager.z));
  // Two different odd factors keep swapped counts apart, so x = 1, z = 2 marks another road than x
  // = 2, z = 1.
  return engine::Random::Peek() ^ (x * 0x9E3779B97F4A7C15ull) ^ (z * 0xC2B2AE3D27D4EB4Full);
}

// --- following a recorded session --------------------------------------------------

void RaceStudy::OnSceneLoaded(engine::Engine& engine, const std::string& name) {
  if (name != kGameSceneName) return;
  manager_ = engine.world().FindObjectOfType<GameManager>();
  current_ = RaceRoad::Start{};
  current_.sceneLoad = RaceRoad::loads;
  if (!manager_) return;
  engine::World* world = &engine.world();
  // The listener holds this study's address, so the study must live as long as runs can still end
  // in that world.
  manager_->OnRunOver.Add([this, world](CubeElement* gate) {
    // A run left from the pause menu has no wrong gate: nothing to race.
    if (!gate || current_.frame < 0) return;
    if (auto* trail = world->FindObjectOfType<FigureTrail>()) current_.path = trail->Finish();
    // Each finished run with a path replaces the one before, so the last one is what Last hands
    // out.
    if (current_.path) finished_ = current_;
  });
}

void RaceStudy::BeforeUpdates(engine::Engine& /*engine*/, int frame) {
  // The drop began in the frame before the first one whose run clock is running.
  if (!manager_ || current_.frame >= 0 || manager_->RunClock() < 0.0) return;
  current_.frame = frame - 1;
  current_.road = RoadMark(*manager_);
}

bool RaceStudy::Last(RaceRoad::Start& out) const {
  if (!finished_.path) return false;
  out = finished_;
  return true;
}

bool StudyRace(const Recording& recording, const RecordedRun& run,
               const std::function<bool(engine::HeadlessPlatform&, std::string&)>& prepare, RaceRoad::Start& out,
               std::string& error) {
  engine::HeadlessPlatform platform;
  ResetLaunchState();
  // Set after the reset and before the engine exists, so that the game scene is already counted at
  // its first load.
  RaceRoad::studying = true;
  bool ok = prepare(platform, error);
  // Comes after prepare, so the recorded screen size replaces whatever size prepare chose.
  platform.displaySize = engine::Vec2(run.displayWidth, run.displayHeight);
  auto store = std::make_unique<engine::SettingsStore>();
  for (const auto& value : run.store)
    if (ok && !PutStored(*store, value)) {
      error = "the saved value " + value.key + " is not a " + value.type;
      ok = false;
    }
  if (ok) {
    engine::Random::Seed(run.seed);
    engine::Engine engine(platform, std::move(store));
    RegisterScenes(engine.scenes());
    engine.scenes().RequestLoad(0);
    ReplayTape tape;
    tape.Play(run);
    RaceStudy study;
    engine.onSceneLoaded = [&](const std::string& name, int) {
      tape.OnSceneLoaded(engine, name);
      study.OnSceneLoaded(engine, name);
    };
    engine.onInputReady = [&](engine::InputState& in) {
      tape.OnInputReady(engine, in);
      if (tape.started()) study.BeforeUpdates(engine, tape.Frame(engine));
    };
    // The loading waits for the network in real time; a minute of it is more than it takes.
    constexpr int kMostLoadingFrames = 60 * 60;
    while (ok && !engine.quitRequested()) {
      // Loading runs in real time; fixed steps begin only once the game scene is the next to load.
      if (const auto next = engine.scenes().pending(); next && engine.scenes().NameOf(*next) == kGameSceneName)
        engine.time().fixedSteps = true;
      engine.RunFrame();
      platform.recorder().ClearEvents();
      if (!tape.started()) {
        if (engine.time().frameCount > kMostLoadingFrames) {
          error = "the game never reached its menu to play it";
          ok = false;
        }
        continue;
      }
      if (tape.content() != recording.content) {
        error = "was recorded with other game data (content " + recording.content + "; this launch plays " +
                tape.content() + "), so it is not raced";
        ok = false;
      } else if (tape.Frame(engine) >= run.frames) {
        break;
      }
    }
    if (ok) {
      // Reaching the last frame is not enough: score, gates and game over must all match the
      // recording before its path is used.
      const RecordedRun played = tape.Snapshot(engine);
      if (played.score != run.score || played.gates != run.gates || played.gameOver != run.gameOver) {
        error = "went otherwise when played through (score " + std::to_string(played.score) + ", recorded " +
                std::to_string(run.score) + "), so it is not raced";
        ok = false;
      } else if (!study.Last(out)) {
        error = "holds no run that ended at a wrong gate, so there is none to race";
        ok = false;
      }
    }
    // The callbacks refer to tape and study, which are destroyed before the engine because they
    // were declared after it.
    engine.onSceneLoaded = nullptr;
    engine.onInputReady = nullptr;
  }
  ResetLaunchState();
  return ok;
}

}  // namespace game
