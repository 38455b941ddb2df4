#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_state.hpp"
#include "gameplay/figure_path.hpp"

namespace game {

// What a frame's input was, when it was anything but idle. Frames count from the first frame
// of the game scene (the menu), which the same seed, content and settings reach the same way.
struct RecordedInput {
  enum Flag : unsigned {
    kMouseDown = 1u,
    kMouseUp = 2u,
    kMouseHeld = 4u,
    kButton0 = 8u,
    kBack = 16u,
    kFocusLost = 32u,
    kMousePresent = 64u,
  };
  // The kind of pad in the player's hands (engine::PadKind) from this frame on, in the flags'
  // bits from kPadKindShift: the hints and the controls screen name its buttons.
  static constexpr unsigned kPadKindShift = 7u, kPadKindMask = 7u << kPadKindShift;
  int frame = 0;
  unsigned flags = 0;
  float x = 0, y = 0;  // the mouse, pixels
  int navigate = 0;    // NavDirection
  std::vector<engine::Touch> touches;
  // A window's frame also lists its presses (keys, pad and mouse buttons) in order, and counts
  // the mouse's and button 0's presses when there were several.
  std::vector<engine::RawPress> presses;
  int mousePresses = 0, button0Presses = 0;
};

// One recorded session: a launch of the game with its seed, the saved values and settings it
// began with, the screen it had, every input from the menu on, and what came of it (to tell a
// replay that went otherwise).
struct RecordedRun {
  std::uint64_t seed = 0;
  std::string difficulty;
  std::vector<std::pair<std::string, std::string>> sets;
  struct Stored {
    std::string type, key, value;  // as the runner's `store` command takes them
  };
  std::vector<Stored> store;
  float displayWidth = 1080.0f, displayHeight = 1920.0f;  // the screen, pixels
  std::vector<RecordedInput> inputs;
  int frames = 0;     // frames played from the menu on
  int score = 0;      // the last run's score
  int gates = 0;      // gates judged
  int gameOver = -1;  // frame of the first wrong gate, or -1
  // A daily run keeps where its figure went, for its ghost (none for other runs).
  std::shared_ptr<const FigurePath> path;
};

struct Recording {
  std::string game;     // the version that recorded it
  std::string content;  // hash of the game-data text in force
  std::vector<RecordedRun> runs;
};

// "1.11.17 (build 1110017)": a replay plays only on the version that recorded it.
std::string GameVersion();
// A short hash of the game-data text (64-bit FNV-1a, hex).
std::string ContentHash(const std::string& text);

// Takes a frame's input down when it is not idle (edges, presses, a held button, touches, a
// moved pointer).
void RecordInput(const engine::InputState& in, int frame, std::vector<RecordedInput>& out);

// Puts a recording's input back, frame by frame, in place of whatever the platform read.
class InputPlayback {
 public:
  explicit InputPlayback(const std::vector<RecordedInput>& inputs) : inputs_(inputs) {}
  void Apply(engine::InputState& in, int frame);

 private:
  const std::vector<RecordedInput>& inputs_;
  std::size_t next_ = 0;
  bool held_ = false, present_ = false;
  engine::PadKind pad_ = engine::PadKind::None;
  engine::Vec2 at_{0.0f};
};

std::string RecordingJson(const Recording& recording);
bool WriteRecording(const std::string& path, const Recording& recording, std::string& error);
// A replay file is outside input: its size, counts and every field are checked.
bool ReadRecording(const std::string& path, Recording& out, std::string& error);
bool ParseRecording(const std::string& text, Recording& out, std::string& error);

}  // namespace game
