#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/math/types.hpp"

namespace engine {

struct Vertex {
  Vec3 position;
  Vec3 normal;
};

// Triangle geometry on the CPU side; the drawing backend uploads it once, keyed by id.
struct Mesh {
  Mesh() : id(NextId()) {}
  std::uint64_t id;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

 private:
  static std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
  }
};

}  // namespace engine
