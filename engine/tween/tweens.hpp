#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

class GameObject;
class Camera;
class CanvasGroup;
class RectTransform;
class Tweens;

enum class LoopType { Restart, Yoyo };

// Axes a move tween writes; the others keep whatever they hold.
enum Axis : std::uint8_t { AxisX = 1, AxisY = 2, AxisZ = 4, AxisAll = 7 };

// A handle to one tween. Setters return the handle for chaining; a handle to a tween that
// has ended (completed or killed) is inert.
class Tween {
 public:
  Tween() = default;
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // loops: total number of plays (-1 forever); Yoyo plays every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Counts real time instead of scaled time.
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& OnStart(std::function<void()> action);
  Tween& OnComplete(std::function<void()> action);
  // The tween is killed when this object is removed.
  Tween& SetLink(GameObject& object);
  Tween& SetTarget(const void* target);
  bool IsActive() const;
  void Kill(bool complete = false);

 private:
  friend class Tweens;
  Tween(Tweens* owner, std::uint32_t slot, std::uint32_t serial) : owner_(owner), slot_(slot), serial_(serial) {}
  struct Data* Get() const;
  Tweens* owner_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t serial_ = 0;
};

enum class TweenProperty { Position, LocalPosition, Scale, CameraSize, Opacity, AnchoredPosition, Float, Delay };

struct Data {
  std::uint32_t serial = 0;
  bool alive = false;
  TweenProperty property = TweenProperty::Delay;
  const void* target = nullptr;       // what Kill(target) matches
  const GameObject* link = nullptr;   // removed with this object
  void* object = nullptr;             // what the tween writes
  std::function<void(float)> setter;  // for Float
  Vec3 from{0}, to{0};
  std::uint8_t axes = AxisAll;
  float duration = 0, delay = 0, elapsed = 0, delayElapsed = 0;
  Ease ease = Ease::Unset;
  int loops = 1, completedLoops = 0;
  LoopType loopType = LoopType::Restart;
  bool ignoreTimeScale = false;
  bool started = false;
  std::function<void()> onStart, onComplete;
};

// The tween engine. Start values are taken when a tween starts (after its delay).
class Tweens {
 public:
  Tweens();
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  Tween Move(GameObject& object, Vec3 to, float duration, std::uint8_t axes = AxisAll);
  Tween LocalMove(GameObject& object, Vec3 to, float duration, std::uint8_t axes = AxisAll);
  Tween Scale(GameObject& object, Vec3 to, float duration);
  Tween OrthoSize(Camera& camera, float to, float duration);
  Tween Fade(CanvasGroup& group, float to, float duration);
  Tween AnchorPos(RectTransform& rect, Vec2 to, float duration, std::uint8_t axes = AxisX | AxisY);
  Tween Float(float from, float to, float duration, std::function<void(float)> setter);
  // A call after `delay` seconds; real time unless told otherwise.
  Tween DelayedCall(float delay, std::function<void()> action, bool ignoreTimeScale = true);

  // Stop tweens without completing them (or completing them: jump to the end, run actions).
  int Kill(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  void KillLinkedTo(const GameObject& object);

  void Tick(double scaledDelta, double unscaledDelta);
  int ActiveCount() const;
  bool IsTweening(const void* target) const;

  Ease defaultEase = Ease::OutQuad;

 private:
  friend class Tween;
  Tween Create(TweenProperty property, void* object, const void* target, Vec3 to, float duration);
  void Release(std::uint32_t slot);
  void Apply(Data& d, float progress);
  void CaptureStart(Data& d);
  void Complete(Data& d);
  Data* At(std::uint32_t slot, std::uint32_t serial);

  std::vector<std::unique_ptr<Data>> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;
  std::uint32_t nextSerial_ = 1;
  int ticking_ = 0;
};

}  // namespace engine
