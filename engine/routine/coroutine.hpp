#pragma once
// <coroutine> for every standard library the game is built with. The browser build's libc++
// still keeps the coroutine types under std::experimental (its compiler, clang 14, finds them
// there too); naming them in std makes one spelling serve both builds.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
