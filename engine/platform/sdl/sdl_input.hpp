#pragma once
#include <array>
#include <cstddef>

#include "engine/input/input_state.hpp"
#include "engine/math/types.hpp"

union SDL_Event;

namespace engine {

// The kind of pad SDL reports for a controller (SDL_GameControllerType), for its glyphs.
PadKind PadKindOfControllerType(int sdlControllerType);

// Turns SDL events into the frame's InputState: the primary mouse button, touches (in the
// order the fingers went down), keyboard and game-controller buttons, quit. Positions are
// drawable pixels with the origin bottom-left, whatever the screen's density.
class SdlInput {
 public:
  // How far (of 32767) a trigger or a stick goes before it is a press, and comes back before
  // the next one can be.
  static constexpr int kAxisPress = 20000;
  static constexpr int kAxisRelease = 12000;
  // Window size in points and drawable size in pixels (they differ on HiDPI screens).
  void SetSizes(Vec2 windowPoints, Vec2 drawablePixels) {
    window_ = windowPoints;
    drawable_ = drawablePixels;
  }
  // Before the frame's events: lifted fingers leave, the rest stand still until they move.
  void BeginFrame();
  void Handle(const SDL_Event& event, InputState& input);
  // After the frame's events: the fingers on the screen go into the input's touch list.
  void EndFrame(InputState& input) const;

 private:
  struct Finger {
    long long id = 0;
    Vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool liftedWhileNew = false;  // down and up in one frame: reported as ended next frame
    int taps = 1;                 // downs in this frame
  };
  Finger* FindFinger(long long id);
  Vec2 WindowToPixels(int x, int y) const;
  Vec2 FingerToPixels(float x, float y) const;

  // A trigger or a stick axis of one pad moved: a press once it is past kAxisPress, another
  // only after it came back inside kAxisRelease (a stick may also swing straight to the other
  // side: one press that way).
  void AxisMoved(int pad, int axis, int value, InputState& input);

  Vec2 window_{0.0f}, drawable_{0.0f};
  // Each pad's axes, by where they were last reported: -1, 0 or +1 (pushed that way).
  struct PadAxes {
    int pad = -1;  // SDL's instance id; -1 unused
    std::array<signed char, 6> side{};
  };
  std::array<PadAxes, 8> axes_{};
  std::array<Finger, InputState::kMaxTouches> fingers_{};
  std::size_t fingerCount_ = 0;
};

}  // namespace engine
