/*
 * Keeps one deadline that a trim, or the first frame, moves a period past the time given; without
 * glibc only that bookkeeping happens, yet AfterFrame still returns true.
 */
#include "engine/platform/heap_trim.hpp"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool HeapTrimmer::AfterFrame(double nowSeconds) {
  if (next_ < 0.0) {
    next_ = nowSeconds + period_;
    return false;
  }
  if (nowSeconds < next_) return false;
  TrimNow(nowSeconds);
  return true;
}

void HeapTrimmer::TrimNow(double nowSeconds) {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  next_ = nowSeconds + period_;
}

}  // namespace engine
