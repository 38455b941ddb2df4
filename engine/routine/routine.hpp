#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include "engine/routine/coroutine.hpp"

namespace engine {

struct WaitUntil;

// Anything with IsDone() (a web request, say) can be awaited; it is polled once per frame.
template <class T>
concept Pollable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

// A timed routine: a C++20 coroutine resumed by the engine once per frame when its wait ends.
//   co_await Wait(0.5);        scaled game seconds (stands still at time scale 0)
//   co_await WaitRealtime(1);  real seconds
//   co_await NextFrame();
//   co_await WaitUntil(pred);  polled once per frame
//   co_await request;          anything with IsDone(), polled once per frame
// Pass state as parameters: a capturing lambda used as a coroutine would dangle.
class Routine {
 public:
  enum class WaitKind { None, Frame, Scaled, Real, Until };

  struct promise_type {
    promise_type() = default;  // g++ 12 would otherwise try to build it from the arguments
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    template <class T>
    decltype(auto) await_transform(T&& awaited);

    WaitKind kind = WaitKind::None;
    double wakeAt = 0.0;
    int frame = 0;
    std::function<bool()> until;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_{};
};

namespace detail {
double ScaledNow();
double RealNow();
int FrameNow();
}  // namespace detail

struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().kind = Routine::WaitKind::Scaled;
    h.promise().wakeAt = detail::ScaledNow() + seconds;
  }
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  double seconds;
  explicit WaitRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().kind = Routine::WaitKind::Real;
    h.promise().wakeAt = detail::RealNow() + seconds;
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().kind = Routine::WaitKind::Frame;
    h.promise().frame = detail::FrameNow();
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().kind = Routine::WaitKind::Until;
    h.promise().until = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

template <class T>
decltype(auto) Routine::promise_type::await_transform(T&& awaited) {
  if constexpr (Pollable<std::remove_cvref_t<T>>) {
    const auto* pending = &awaited;
    return WaitUntil([pending] { return pending->IsDone(); });
  } else {
    return std::forward<T>(awaited);
  }
}

}  // namespace engine
