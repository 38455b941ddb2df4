#pragma once
#include "scenes/launch_state.hpp"
#include "support/engine_harness.hpp"

namespace testing_support {

// Puts back the game's class-wide state when made and when gone.
struct FreshLaunchState {
  FreshLaunchState() { game::ResetLaunchState(); }
  ~FreshLaunchState() { game::ResetLaunchState(); }
};

// The engine harness for the game's tests: every test a fresh launch (ResetLaunchState before
// the engine is made and after it is gone).
class HeadlessEngine : private FreshLaunchState, public EngineHarness {
 public:
  explicit HeadlessEngine(bool persistentStore = true) : EngineHarness(persistentStore) {}
};

}  // namespace testing_support
