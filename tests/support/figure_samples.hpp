#pragma once
// A run's figure taken down frame by frame on the run clock, for tests that hold a ghost
// against the figure it was made from.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/game_object.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player.hpp"
#include "gameplay/shape.hpp"

namespace testing_support {

struct FigureSample {
  double clock;
  engine::Vec3 at;
  game::SHAPE shape;
};

inline float Distance(engine::Vec3 a, engine::Vec3 b) { return std::sqrt(glm::dot(a - b, a - b)); }

// The figure now, when its run clock has moved on since the last sample.
inline void TakeFigure(const game::GameManager& gm, std::vector<FigureSample>& run) {
  if (gm.RunClock() >= 0.0 && (run.empty() || gm.RunClock() > run.back().clock))
    run.push_back({gm.RunClock(), gm.player->gameObject().position(), gm.player->shape});
}

// The run's figure at run clock `c`, from its frames: a frame's own, or between the two frames
// around it (the figure moves evenly between frames; shape -1 where they differ). Null after
// its last frame.
inline const FigureSample* Around(const std::vector<FigureSample>& run, double c, FigureSample& between) {
  const auto after =
      std::lower_bound(run.begin(), run.end(), c, [](const FigureSample& s, double v) { return s.clock < v; });
  if (after == run.end()) return nullptr;
  if (std::fabs(after->clock - c) < 1e-9 || after == run.begin()) return &*after;
  const FigureSample& before = *(after - 1);
  const float f = static_cast<float>((c - before.clock) / (after->clock - before.clock));
  between = {c, before.at + (after->at - before.at) * f, before.shape == after->shape ? before.shape : game::SHAPE(-1)};
  return &between;
}

}  // namespace testing_support
