/*
 * Takes a play session down as per-frame input, or puts a recorded one back, and tallies what its
 * runs came to. The first load of the game scene fixes frame 0, and input is ignored until then.
 * Each load hooks the new run controller's events, which feed the gate count, first failure and
 * score that Snapshot copies into the recording. The last two functions turn stored settings into
 * typed text and back.
 */
#include "replay/replay_tape.hpp"

#include <charconv>
#include <cstdio>
#include <type_traits>

#include "core/difficulty.hpp"
#include "core/global_vars.hpp"
#include "engine/core/charconv.hpp"
#include "engine/engine.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/settings_store.hpp"
#include "gameplay/cube_element.hpp"
#include "gameplay/game_manager.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/server_controller.hpp"

namespace game {

void ReplayTape::Record(RecordedRun start) {
  run_ = std::move(start);
  // The tape fills the inputs itself from frame 0, so those of an earlier session must not stay in
  // front of them.
  run_.inputs.clear();
  recording_ = true;
}

void ReplayTape::Play(const RecordedRun& run, int lastFrame) {
  recording_ = false;
  playback_.emplace(run.inputs);
  lastFrame_ = lastFrame;
}

int ReplayTape::Frame(engine::Engine& engine) const { return origin_ < 0 ? -1 : engine.time().frameCount - origin_; }

void ReplayTape::OnSceneLoaded(engine::Engine& engine, const std::string& name) {
  if (name != kGameSceneName) return;
  // Only the first load sets the origin. Later loads keep counting from it, so frame numbers keep
  // rising across runs.
  if (origin_ < 0) {
    origin_ = engine.time().frameCount;
    if (const auto* server = engine.world().FindObjectOfType<ServerController>())
      content_ = ContentHash(server->jsonData);
  }
  // Each load of the game scene has a run controller of its own.
  auto* manager = engine.world().FindObjectOfType<GameManager>();
  if (!manager) return;
  manager->OnGatePassed.Add([this](CubeElement&) { ++gates; });
  manager->OnRunOver.Add([this, manager, &engine](CubeElement* gate) {
    // A run that ends without a gate changes no count or score and calls nobody.
    if (!gate) return;
    ++gates;
    if (firstFail < 0) firstFail = Frame(engine);
    score = manager->point();
    const GlobalVars* g = GlobalVars::Instance();
    // Called last, so a Snapshot taken inside the callback already holds this gate, its frame and
    // the score.
    if (recording_ && !full_ && onRunOver) onRunOver(DifficultyOrNormal(g ? g->Difficulty : Difficulties::Normal));
  });
}

void ReplayTape::OnInputReady(engine::Engine& engine, engine::InputState& input) {
  if (origin_ < 0) return;
  const int frame = Frame(engine);
  // Playback comes before recording, so RecordInput sees the input the game will get. With
  // lastFrame 100, frame 100 is still replayed and frame 101 is the player's.
  if (playback_ && (lastFrame_ < 0 || frame <= lastFrame_)) playback_->Apply(input, frame);
  if (!recording_ || full_) return;
  RecordInput(input, frame, run_.inputs);
  full_ = run_.inputs.size() >= kMostInputs;
}

int ReplayTape::LastScore(engine::Engine& engine) const {
  const auto* manager = engine.world().FindObjectOfType<GameManager>();
  // With 12 from the last ended run, a new run at 0 points still gives 12, and at 3 points gives
  // 3.
  return manager && manager->point() > 0 ? manager->point() : score;
}

RecordedRun ReplayTape::Snapshot(engine::Engine& engine) const {
  RecordedRun r = run_;
  r.frames = Frame(engine);
  r.score = LastScore(engine);
  r.gates = gates;
  r.gameOver = firstFail;
  return r;
}

std::vector<RecordedRun::Stored> StoredValues(const engine::SettingsStore& store) {
  std::vector<RecordedRun::Stored> out;
  for (const auto& entry : store.values()) {
    const auto& key = entry.first;  // named, not bound: a lambda cannot capture a binding everywhere
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) {
            out.push_back({"int", key, std::to_string(v)});
          } else if constexpr (std::is_same_v<T, float>) {
            // Nine significant digits are enough for a float to read back as exactly the same
            // value.
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
            out.push_back({"float", key, text});
          } else {
            out.push_back({"text", key, v});
          }
        },
        entry.second);
  }
  return out;
}

bool PutStored(engine::SettingsStore& store, const RecordedRun::Stored& value) {
  const std::string& text = value.value;
  if (value.type == "int") {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole text: "12x" stops at the x and is refused, with the store
    // left untouched.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    store.SetInt(value.key, v);
  } else if (value.type == "float") {
    float v = 0;
    const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    store.SetFloat(value.key, v);
  } else if (value.type == "text") {
    store.SetString(value.key, text);
  } else {
    return false;
  }
  return true;
}

}  // namespace game
