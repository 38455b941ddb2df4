/*
 * Draws numbers, ranges and GUIDs from one shared 64-bit Mersenne Twister. Each draw moves the
 * same sequence on, so after a seed the results depend on the order of calls.
 */
#include "engine/core/random.hpp"

#include <cmath>

namespace engine {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

std::uint64_t Random::Next() { return Engine()(); }

std::uint64_t Random::Peek() {
  // The copy carries the whole state, so only the copy moves on.
  std::mt19937_64 copy = Engine();
  return copy();
}

void Random::SeedFromEntropy() {
  std::random_device rd;
  Engine().seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
}

double Random::Value01() {
  // 53 random bits: never 1.0.
  return static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, as b - a can overflow an int: -2000000000 to 2000000000 spans 4000000000.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // For Range(3, 8) the span is 5, so a draw of 12 gives 3 + 2 = 5.
  return static_cast<int>(a + static_cast<std::int64_t>(Engine()() % span));
}

float Random::Range(float a, float b) {
  float v = static_cast<float>(Value01() * (static_cast<double>(b) - a) + a);
  // Rounding to float may land on b; keep the upper bound exclusive.
  if (b > a && v >= b) v = std::nextafter(b, a);
  return v;
}

std::string Random::NewGuid() {
  static const char* hex = "0123456789abcdef";
  std::uint64_t hi = Engine()(), lo = Engine()();
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 16; ++i) {
    const std::uint64_t word = i < 8 ? hi : lo;
    // Highest byte first: i = 0 shifts by 56, i = 7 by 0, and i = 8 starts on lo at 56.
    const int shift = (7 - (i % 8)) * 8;
    const auto byte = static_cast<unsigned>((word >> shift) & 0xFF);
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(hex[byte >> 4]);
    out.push_back(hex[byte & 0xF]);
  }
  return out;
}

}  // namespace engine
