#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace engine {

// The one seedable source of randomness. A headless run with a given seed repeats exactly.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static void SeedFromEntropy();
  // Uniform in [0, 1).
  static double Value01();
  // Uniform integer with a <= n < b; a when b <= a.
  static int Range(int a, int b);
  // Uniform real with a <= v < b.
  static float Range(float a, float b);
  // A random GUID in its 36-character lower-case hyphenated form (version 4).
  static std::string NewGuid();
  // A 64-bit number from the sequence (to seed it again with later).
  static std::uint64_t Next();
  // The number Next() would give, left in the sequence (nothing is drawn).
  static std::uint64_t Peek();

 private:
  static std::mt19937_64& Engine();
};

}  // namespace engine
