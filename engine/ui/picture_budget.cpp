/*
 * Counts the bytes of all live shares in one atomic total, which Take raises and Release lowers.
 */
#include "engine/ui/picture_budget.hpp"

namespace engine {

PictureBudget::Share& PictureBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = other.bytes_;
    other.bytes_ = 0;
  }
  return *this;
}

void PictureBudget::Share::Release() {
  if (bytes_) inUse_.fetch_sub(bytes_);
  bytes_ = 0;
}

PictureBudget::Share PictureBudget::Take(std::size_t bytes) {
  if (bytes == 0) return Share{};
  std::size_t used = inUse_.load();
  // A failed exchange reloads `used`, so the limit is tested again; the second test catches a sum
  // that wraps round.
  do {
    if (used + bytes > limit_.load() || used + bytes < used) return Share{};
  } while (!inUse_.compare_exchange_weak(used, used + bytes));
  return Share(bytes);
}

}  // namespace engine
