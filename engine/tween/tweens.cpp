/*
 * Runs timed changes of positions, scales, camera size, opacity and plain floats, plus delayed
 * calls. A factory method such as Move fills a slot through Create and returns a handle; Tick then
 * carries the tween through its delay, start, loops and end. Handles and the engine share the
 * slots, and a handle finds its own by index and serial. Killing only clears the alive flag: the
 * slot stays listed in active_ until the sweep that ends Tick passes it to free_. Callbacks may
 * create or kill tweens while a loop runs, so the loops go by index and look at alive again.
 */
#include "engine/tween/tweens.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// --- handle ---------------------------------------------------------------

Data* Tween::Get() const { return owner_ ? owner_->At(slot_, serial_) : nullptr; }

// Matters only before the tween starts, since Tick stops looking at the delay after that.
Tween& Tween::SetDelay(float seconds) {
  if (auto* d = Get()) d->delay = seconds;
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  if (auto* d = Get()) d->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* d = Get()) {
    // Zero plays becomes one; a negative count is kept and never reaches its end in Tick.
    d->loops = loops == 0 ? 1 : loops;
    d->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (auto* d = Get()) d->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> action) {
  if (auto* d = Get()) d->onStart = std::move(action);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> action) {
  if (auto* d = Get()) d->onComplete = std::move(action);
  return *this;
}
Tween& Tween::SetLink(GameObject& object) {
  if (auto* d = Get()) d->link = &object;
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (auto* d = Get()) d->target = target;
  return *this;
}
bool Tween::IsActive() const { return Get() != nullptr; }
// Completing jumps to the end value and runs the actions at once, even while the delay is still
// running; otherwise the value stays where it is and no action runs.
void Tween::Kill(bool complete) {
  if (auto* d = Get()) {
    if (complete)
      owner_->Complete(*d);
    else
      d->alive = false;
  }
}

// --- engine ---------------------------------------------------------------

Tweens::Tweens() {
  slots_.reserve(256);
  active_.reserve(256);
  free_.reserve(256);
}
Tweens::~Tweens() = default;

// The serial tells this tween from a later one in the same slot, so an old handle gets null
// instead of someone else's tween.
Data* Tweens::At(std::uint32_t slot, std::uint32_t serial) {
  if (slot >= slots_.size()) return nullptr;
  Data* d = slots_[slot].get();
  return d->alive && d->serial == serial ? d : nullptr;
}

Tween Tweens::Create(TweenProperty property, void* object, const void* target, Vec3 to, float duration) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<Data>());
  }
  // Each Data has its own heap block, so this reference holds even when slots_ grows.
  Data& d = *slots_[slot];
  const std::uint32_t serial = nextSerial_++;
  // Reset in place so that the slot's callback storage is reused.
  d.serial = serial;
  d.alive = true;
  d.property = property;
  d.object = object;
  d.target = target;
  d.link = nullptr;
  d.setter = nullptr;
  d.from = Vec3(0);
  d.to = to;
  d.axes = AxisAll;
  // A negative duration counts as zero, which ends the tween in the tick that starts it.
  d.duration = duration < 0 ? 0 : duration;
  d.delay = d.elapsed = d.delayElapsed = 0;
  d.ease = Ease::Unset;
  d.loops = 1;
  d.completedLoops = 0;
  d.loopType = LoopType::Restart;
  d.ignoreTimeScale = false;
  d.started = false;
  d.onStart = nullptr;
  d.onComplete = nullptr;
  // A slot enters free_ only when the sweep takes it out of active_, so a reused slot is not
  // listed here twice.
  active_.push_back(slot);
  return Tween(this, slot, serial);
}

Tween Tweens::Move(GameObject& o, Vec3 to, float duration, std::uint8_t axes) {
  Tween t = Create(TweenProperty::Position, &o, &o, to, duration);
  t.Get()->axes = axes;
  t.Get()->link = &o;
  return t;
}
Tween Tweens::LocalMove(GameObject& o, Vec3 to, float duration, std::uint8_t axes) {
  Tween t = Create(TweenProperty::LocalPosition, &o, &o, to, duration);
  t.Get()->axes = axes;
  t.Get()->link = &o;
  return t;
}
Tween Tweens::Scale(GameObject& o, Vec3 to, float duration) {
  Tween t = Create(TweenProperty::Scale, &o, &o, to, duration);
  t.Get()->link = &o;
  return t;
}
// The object written is the camera, not its GameObject, so the link is what lets KillLinkedTo find
// this tween.
Tween Tweens::OrthoSize(Camera& camera, float to, float duration) {
  Tween t = Create(TweenProperty::CameraSize, &camera, &camera, Vec3(to, 0, 0), duration);
  t.Get()->link = &camera.gameObject();
  return t;
}
Tween Tweens::Fade(CanvasGroup& group, float to, float duration) {
  Tween t = Create(TweenProperty::Opacity, &group, &group, Vec3(to, 0, 0), duration);
  t.Get()->link = &group.gameObject();
  return t;
}
Tween Tweens::AnchorPos(RectTransform& rect, Vec2 to, float duration, std::uint8_t axes) {
  Tween t = Create(TweenProperty::AnchoredPosition, &rect, &rect, Vec3(to, 0), duration);
  t.Get()->axes = axes;
  t.Get()->link = &rect.gameObject();
  return t;
}
// Has no target or link of its own: unless SetTarget or SetLink adds one, only its handle or
// KillAll can stop it early, so whatever the setter captures must live as long.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> setter) {
  Tween t = Create(TweenProperty::Float, nullptr, nullptr, Vec3(to, 0, 0), duration);
  t.Get()->from = Vec3(from, 0, 0);
  t.Get()->setter = std::move(setter);
  return t;
}
// With a zero duration, the tick that ends the delay goes straight to Complete, which runs the
// action. The action sits in onComplete, so calling OnComplete on the handle replaces it.
Tween Tweens::DelayedCall(float delay, std::function<void()> action, bool ignoreTimeScale) {
  Tween t = Create(TweenProperty::Delay, nullptr, nullptr, Vec3(0), 0.0f);
  Data* d = t.Get();
  d->delay = delay;
  d->ignoreTimeScale = ignoreTimeScale;
  d->onComplete = std::move(action);
  return t;
}

void Tweens::CaptureStart(Data& d) {
  switch (d.property) {
    case TweenProperty::Position: d.from = static_cast<GameObject*>(d.object)->position(); break;
    case TweenProperty::LocalPosition: d.from = static_cast<GameObject*>(d.object)->localPosition(); break;
    case TweenProperty::Scale: d.from = static_cast<GameObject*>(d.object)->localScale(); break;
    case TweenProperty::CameraSize: d.from.x = static_cast<Camera*>(d.object)->orthographicSize; break;
    case TweenProperty::Opacity: d.from.x = static_cast<CanvasGroup*>(d.object)->alpha; break;
    case TweenProperty::AnchoredPosition:
      d.from = Vec3(static_cast<RectTransform*>(d.object)->anchoredPosition, 0);
      break;
    // Float keeps the start value given at creation, and Delay has no value to read.
    case TweenProperty::Float:
    case TweenProperty::Delay: break;
  }
}

namespace {
// Takes the chosen axes from value and the rest from current. With AxisX | AxisZ, current (7, 8,
// 9) and value (1, 2, 3) give (1, 8, 3). Callers pass the position as it is now, so another tween
// can move the other axes meanwhile.
Vec3 Masked(Vec3 current, Vec3 value, std::uint8_t axes) {
  return Vec3((axes & AxisX) ? value.x : current.x, (axes & AxisY) ? value.y : current.y,
              (axes & AxisZ) ? value.z : current.z);
}
}  // namespace

void Tweens::Apply(Data& d, float e) {
  // Progress outside 0 to 1 goes past the ends: from 0 to 10 at 1.1 gives 11, which is how back
  // and elastic eases overshoot.
  const Vec3 v = d.from + (d.to - d.from) * e;
  switch (d.property) {
    case TweenProperty::Position: {
      auto* o = static_cast<GameObject*>(d.object);
      o->SetPosition(Masked(o->position(), v, d.axes));
      break;
    }
    case TweenProperty::LocalPosition: {
      auto* o = static_cast<GameObject*>(d.object);
      o->SetLocalPosition(Masked(o->localPosition(), v, d.axes));
      break;
    }
    case TweenProperty::Scale: static_cast<GameObject*>(d.object)->SetLocalScale(v); break;
    case TweenProperty::CameraSize: static_cast<Camera*>(d.object)->orthographicSize = v.x; break;
    case TweenProperty::Opacity: static_cast<CanvasGroup*>(d.object)->alpha = v.x; break;
    case TweenProperty::AnchoredPosition: {
      auto* r = static_cast<RectTransform*>(d.object);
      const Vec3 m = Masked(Vec3(r->anchoredPosition, 0), v, d.axes);
      r->anchoredPosition = Vec2(m.x, m.y);
      break;
    }
    case TweenProperty::Float:
      if (d.setter) d.setter(v.x);
      break;
    case TweenProperty::Delay: break;
  }
}

void Tweens::Complete(Data& d) {
  if (!d.alive) return;
  // A tween completed before its start still needs its start value, for the axes and for a yoyo
  // that ends where it began.
  if (!d.started) {
    d.started = true;
    CaptureStart(d);
    if (d.onStart) d.onStart();
    // The start action may have killed this very tween.
    if (!d.alive) return;
  }
  // The last play's index decides the resting end. Yoyo with 2 loops has last = 1 and ends at the
  // start value; with 3, last = 2 and it ends at the target. An endless tween ends as if on its
  // first play.
  const int last = d.loops < 0 ? 0 : d.loops - 1;
  const bool endsBackwards = d.loopType == LoopType::Yoyo && (last % 2 == 1);
  if (d.property != TweenProperty::Delay)
    Apply(d, Evaluate(d.ease == Ease::Unset ? defaultEase : d.ease, endsBackwards ? 0.0f : 1.0f));
  // Cleared before the action runs, so the action sees the tween as ended and killing it again
  // does nothing.
  d.alive = false;
  // Move the action out first: it may create tweens that reuse this slot.
  auto action = std::move(d.onComplete);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  d.onComplete = nullptr;
  if (action) action();
}

void Tweens::Tick(double scaledDelta, double unscaledDelta) {
  ++ticking_;
  const std::size_t n = active_.size();  // tweens made during this tick start next tick
  for (std::size_t i = 0; i < n; ++i) {
    Data& d = *slots_[active_[i]];
    if (!d.alive) continue;
    float dt = static_cast<float>(d.ignoreTimeScale ? unscaledDelta : scaledDelta);
    if (!d.started) {
      d.delayElapsed += dt;
      if (d.delayElapsed + 1e-7f < d.delay) continue;
      // Time beyond the delay counts towards the first play: with a delay of 0.5 and 0.6 waited,
      // the tween starts 0.1 in. The small tolerance above can let it start a hair early, hence
      // the floor at zero.
      dt = std::max(0.0f, d.delayElapsed - d.delay);
      d.started = true;
      CaptureStart(d);
      if (d.onStart) d.onStart();
      if (!d.alive) continue;
    }
    // Must come before the loop and the division below: a zero duration would never use up the
    // elapsed time of an endless tween.
    if (d.duration <= 0.0f) {
      Complete(d);
      continue;
    }
    d.elapsed += dt;
    bool done = false;
    // One long step can finish several plays. With 0.7 elapsed, a duration of 0.3 and endless
    // loops, two plays are counted and 0.1 is carried into the third.
    while (d.elapsed + 1e-7f >= d.duration) {
      ++d.completedLoops;
      if (d.loops >= 0 && d.completedLoops >= d.loops) {
        done = true;
        break;
      }
      d.elapsed -= d.duration;
      if (d.elapsed < 0) d.elapsed = 0;
    }
    if (done) {
      Complete(d);
      continue;
    }
    const bool backwards = d.loopType == LoopType::Yoyo && (d.completedLoops % 2 == 1);
    const float p = d.elapsed / d.duration;
    // A backward play runs the same curve in reverse: a quarter of the way in, the ease is
    // evaluated at 0.75.
    Apply(d, Evaluate(d.ease == Ease::Unset ? defaultEase : d.ease, backwards ? 1.0f - p : p));
  }
  --ticking_;
  // Drop ended tweens and recycle their slots.
  std::size_t w = 0;
  // Goes over the whole list, including tweens created during this tick, and packs the live ones
  // to the front in their order.
  for (std::size_t r = 0; r < active_.size(); ++r) {
    const std::uint32_t slot = active_[r];
    if (slots_[slot]->alive)
      active_[w++] = slot;
    else
      Release(slot);
  }
  active_.resize(w);
}

// Emptying the callbacks here lets go of what they captured now, rather than when the slot is next
// used.
void Tweens::Release(std::uint32_t slot) {
  Data& d = *slots_[slot];
  d.onStart = nullptr;
  d.onComplete = nullptr;
  d.setter = nullptr;
  free_.push_back(slot);
}

// Returns how many live tweens matched. A null target matches nothing, so tweens without one are
// not swept up together.
int Tweens::Kill(const void* target, bool complete) {
  int n = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Data& d = *slots_[active_[i]];
    if (!d.alive || d.target != target || target == nullptr) continue;
    ++n;
    if (complete)
      Complete(d);
    else
      d.alive = false;
  }
  return n;
}

int Tweens::KillAll(bool complete) {
  int n = 0;
  // The size is read again on each pass, so tweens created by completion actions are ended too.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Data& d = *slots_[active_[i]];
    if (!d.alive) continue;
    ++n;
    if (complete)
      Complete(d);
    else
      d.alive = false;
  }
  return n;
}

// Matches the written object as well as the link, so a Move relinked to another object still ends
// with the one it moves. No completion action runs.
void Tweens::KillLinkedTo(const GameObject& object) {
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Data& d = *slots_[active_[i]];
    if (d.alive && (d.link == &object || d.object == &object)) d.alive = false;
  }
}

// Killed tweens stay listed until the next sweep, so the length of active_ would count too many.
int Tweens::ActiveCount() const {
  int n = 0;
  for (auto slot : active_)
    if (slots_[slot]->alive) ++n;
  return n;
}

bool Tweens::IsTweening(const void* target) const {
  for (auto slot : active_)
    if (slots_[slot]->alive && slots_[slot]->target == target) return true;
  return false;
}

}  // namespace engine
