#pragma once
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "support/headless_engine.hpp"

namespace testing_support {

// A launch: the headless engine with the persistent game state object created as the
// loading scene creates it (scene values may be set before Launch()).
class GameStateFixture {
 public:
  GameStateFixture() = default;
  game::GlobalVars& Launch() {
    auto& o = h.world().CreateObject("GlobalVars");
    state = &o.AddComponent<game::GlobalVars>();
    return *state;
  }
  HeadlessEngine h;
  game::GlobalVars* state = nullptr;
};

}  // namespace testing_support
