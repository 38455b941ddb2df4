#pragma once
#include <atomic>
#include <cstddef>

namespace engine {

// The memory that decoded downloaded pictures may hold at once, all together. A picture takes
// its share before it is decoded and gives it back when the last holder lets it go, so a
// hostile list of pictures can never hold more than the limit, whatever each one declares.
class PictureBudget {
 public:
  // Until the game sets its own (the build setting SHAPEGATE_PICTURE_BUDGET_MIB).
  static constexpr std::size_t kDefaultLimit = std::size_t{32} << 20;

  // A share of the budget; empty when it did not fit. Given back when destroyed.
  class Share {
   public:
    Share() = default;
    ~Share() { Release(); }
    Share(Share&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
    Share& operator=(Share&& other) noexcept;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    explicit operator bool() const { return bytes_ != 0; }

   private:
    friend class PictureBudget;
    explicit Share(std::size_t bytes) : bytes_(bytes) {}
    void Release();
    std::size_t bytes_ = 0;
  };

  static void SetLimit(std::size_t bytes) { limit_.store(bytes); }
  static std::size_t Limit() { return limit_.load(); }
  static std::size_t InUse() { return inUse_.load(); }
  // Safe from any thread (pictures are decoded off the frame thread).
  static Share Take(std::size_t bytes);

 private:
  static inline std::atomic<std::size_t> limit_{kDefaultLimit};
  static inline std::atomic<std::size_t> inUse_{0};
};

}  // namespace engine
