// A trigger box's place in the world: the same numbers as the object's world matrix gives, for
// objects turned, scaled (unevenly, mirrored) and carried by parents a few deep.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <random>

#include "engine/physics/trigger.hpp"
#include "engine/physics/trigger_system.hpp"
#include "support/engine_harness.hpp"

namespace {

using engine::Vec3;

// What the box is by its definition: the world matrix's axis lengths scale it, the matrix
// places its centre.
void ByMatrix(const engine::BoxCollider& c, Vec3& min, Vec3& max) {
  const engine::Mat4 m = c.gameObject().localToWorld();
  const Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
  const Vec3 centre = Vec3(m * glm::vec4(c.center, 1.0f));
  const Vec3 half = glm::abs(c.size * scale) * 0.5f;
  min = centre - half;
  max = centre + half;
}

TEST(TriggerBounds, AreTheNumbersTheWorldMatrixGivesThroughTurnedAndScaledParents) {
  struct Case {
    const char* name;
    int depth;
    bool turn, scale;
  };
  const Case cases[] = {
      {"alone at the origin", 0, false, false},
      {"alone, turned and scaled", 0, true, true},
      {"under one parent", 1, true, false},
      {"under one scaled parent", 1, false, true},
      {"three deep", 3, true, true},
      {"six deep", 6, true, true},
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-50.0f, 50.0f), unit(-1.0f, 1.0f), size(0.05f, 4.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::EngineHarness h;
    for (int round = 0; round < 200; ++round) {
      engine::GameObject* parent = nullptr;
      for (int level = 0; level <= c.depth; ++level) {
        auto& o = h.world().CreateObject("o", parent);
        o.SetLocalPosition(round == 0 ? Vec3(0.0f) : Vec3(at(rng), at(rng), at(rng)));
        if (c.turn) o.SetLocalRotation(glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng) + 1.5f)));
        if (c.scale) o.SetLocalScale(Vec3(size(rng) * (round % 3 == 0 ? -1.0f : 1.0f), size(rng), size(rng)));
        parent = &o;
      }
      auto& box = parent->AddComponent<engine::BoxCollider>();
      box.center = round % 2 ? Vec3(unit(rng), unit(rng), unit(rng)) : Vec3(0.0f);
      box.size = Vec3(size(rng), size(rng), size(rng));
      Vec3 min, max, wantMin, wantMax;
      engine::TriggerSystem::WorldBounds(box, min, max);
      ByMatrix(box, wantMin, wantMax);
      // Equal as numbers (a zero may differ in its sign, which no comparison sees).
      ASSERT_TRUE(min == wantMin && max == wantMax) << "round " << round;
    }
  }
}

}  // namespace
