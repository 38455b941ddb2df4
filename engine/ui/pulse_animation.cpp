#include "engine/ui/pulse_animation.hpp"

#include "engine/engine.hpp"

namespace engine {

void PulseAnimation::Play() {
  Tweens& tweens = Engine::Current().tweens();
  GameObject& object = gameObject();
  tweens.Kill(&object);
  object.SetLocalScale(Vec3(1.0f));
  tweens.Scale(object, Vec3(scale, scale, 1.0f), halfPeriod)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo)
      .SetLink(object);
  playing_ = true;
}

void PulseAnimation::Stop() {
  if (Engine::Exists()) Engine::Current().tweens().Kill(&gameObject());
  gameObject().SetLocalScale(Vec3(1.0f));
  playing_ = false;
}

void PulseAnimation::OnDisable() {
  // A hidden label keeps no endless tween alive; it shows at rest when shown again.
  if (playing_) Stop();
}

}  // namespace engine
