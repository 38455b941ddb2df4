#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/input/input_state.hpp"
#include "engine/math/types.hpp"

namespace engine {

class World;
struct Picture;

// Everything the engine needs from the machine it runs on. Two implementations: the real one
// (SDL2 + OpenGL, platform/sdl) and the headless one (no window, a clock advanced as told).
class Platform {
 public:
  virtual ~Platform() = default;
  virtual const char* Name() const = 0;
  virtual bool IsMobile() const { return false; }

  // Waits as needed to keep `targetFrameTime` between frames and returns the real time that
  // passed since the previous frame. A frame the game wants soon (`hurried`, GameClock::hurry)
  // comes sooner on a platform with a real clock; one that steps time as told keeps the step.
  virtual double BeginFrame(double targetFrameTime, bool hurried) = 0;
  virtual void PollInput(InputState& input) = 0;
  // Draws the frame (the headless platform draws nothing).
  virtual void Render(World& world) = 0;
  // This frame is not drawn (a hurried frame, Engine::RunFrame).
  virtual void SkipRender() {}
  // Whether anything looks at the scene: false where nothing is ever drawn or read back as a
  // picture, so work that only feeds pixels (button tints, flying bits' transforms) can be left
  // undone. It holds for the platform's whole life.
  virtual bool Draws() const { return true; }
  virtual AudioDevice& Audio() = 0;

  // Opens an http(s) link in the browser; the caller has already checked it. Never a shell.
  virtual bool OpenURL(const std::string& url) = 0;
  virtual void SetKeepScreenOn(bool on) = 0;
  // Drawable size in pixels.
  virtual Vec2 DisplaySize() const = 0;
  // PNG or JPEG bytes to pixels; null when the bytes are neither, or too large.
  virtual std::shared_ptr<Picture> DecodePicture(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace engine
