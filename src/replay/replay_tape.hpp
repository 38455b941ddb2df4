#pragma once
#include <functional>
#include <optional>
#include <string>

#include "replay/recording.hpp"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

namespace game {

struct DifficultyRow;

// A session taken down from the menu on (the game scene's first frame), or put back frame by
// frame, with what its runs came to: gates judged, the frame of the first wrong gate and the
// last run's score, counted from the run's own events so a replay can be checked against them.
class ReplayTape {
 public:
  // Takes the session down. `start` holds its seed, settings, saved values and screen.
  void Record(RecordedRun start);
  // Puts a recorded session back in place of the player's input. `run` outlives the tape.
  // With `lastFrame`, only up to that frame: the player's own input from the next one on.
  void Play(const RecordedRun& run, int lastFrame = -1);

  // The engine's scene and input callbacks hand on to these.
  void OnSceneLoaded(engine::Engine& engine, const std::string& name);
  void OnInputReady(engine::Engine& engine, engine::InputState& input);

  // Stops taking the session down (its screen changed: it would not play the same).
  void Stop() { recording_ = false; }
  bool recording() const { return recording_; }
  bool started() const { return origin_ >= 0; }
  // Frames since the menu's first (0 in that frame); -1 before it.
  int Frame(engine::Engine& engine) const;
  // Hash of the game data the session plays, known from the menu's first frame.
  const std::string& content() const { return content_; }
  // The session so far as a recording of one run that ends now.
  RecordedRun Snapshot(engine::Engine& engine) const;
  // A recording: a run has just ended at a wrong gate.
  std::function<void(const DifficultyRow& difficulty)> onRunOver;

  int gates = 0;
  int firstFail = -1;
  int score = 0;  // the score of the last run that ended
  // The score as a recording keeps it: the run under way's when it has points, else the last
  // ended run's.
  int LastScore(engine::Engine& engine) const;
  // A session longer than a recording keeps is no longer taken down.
  bool full() const { return full_; }
  static constexpr std::size_t kMostInputs = 50000;

 private:
  RecordedRun run_;
  bool recording_ = false;
  std::optional<InputPlayback> playback_;
  int lastFrame_ = -1;
  int origin_ = -1;
  std::string content_;
  bool full_ = false;
};

// The settings store's values as the runner's `store` lines take them, and back.
std::vector<RecordedRun::Stored> StoredValues(const engine::SettingsStore& store);
bool PutStored(engine::SettingsStore& store, const RecordedRun::Stored& value);

}  // namespace game
