#pragma once

namespace engine {

// Game time. Scaled time stands still at time scale 0; unscaled (real) time never does.
struct GameClock {
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // largest step the game sees in one frame
  int targetFrameRate = -1;              // -1: the platform's own pace
  // Set during a frame to have the next one start as soon as the platform allows (a fraction of
  // a millisecond on a real clock) rather than a whole period later: for a sequence that moves
  // one step a frame, such as the loading. Hurried frames are drawn at most once a period.
  // Cleared as every frame begins.
  bool hurry = false;
  // Every frame advances the clock by exactly one period (TargetFrameTime), as a headless run
  // does, rather than by the real time it took; a frame that falls a period or more behind is
  // followed by catch-up steps that are not drawn. What a recorded run needs to play the same
  // in a window.
  bool fixedSteps = false;

  double time = 0.0;          // scaled seconds since launch
  double deltaTime = 0.0;     // scaled step of this frame
  double unscaledTime = 0.0;  // real seconds since launch (frame-based)
  double unscaledDeltaTime = 0.0;
  double timeSinceLevelLoad = 0.0;
  int frameCount = 0;

  // One frame's worth of real time has passed.
  void Advance(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDeltaTime = realDelta;
    unscaledTime += realDelta;
    const double capped = realDelta > maximumDeltaTime ? maximumDeltaTime : realDelta;
    deltaTime = capped * timeScale;
    time += deltaTime;
    timeSinceLevelLoad += deltaTime;
    ++frameCount;
  }
  // The step the platform should pace frames to.
  double TargetFrameTime() const { return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0; }
};

}  // namespace engine
