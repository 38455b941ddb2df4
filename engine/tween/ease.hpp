#pragma once

namespace engine {

enum class Ease {
  Unset,  // the tween system's default ease
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
};

// t in [0, 1] -> eased progress (may overshoot for back and elastic).
float Evaluate(Ease ease, float t);

}  // namespace engine
