#pragma once
#include "engine/scene/component.hpp"

namespace engine {

// The interface's simple animation player: a soft, endless grow-and-shrink of its object
// (a highlighted label, a badge) that can be played and stopped.
class PulseAnimation : public Component {
 public:
  float scale = 1.12f;       // largest scale of the pulse
  float halfPeriod = 0.45f;  // seconds from rest to the largest scale

  void Play();
  // Stops the pulse and puts the object back at its rest scale.
  void Stop();
  bool isPlaying() const { return playing_; }

  void OnDisable() override;

 private:
  bool playing_ = false;
};

}  // namespace engine
