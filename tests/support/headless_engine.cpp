/*
 * Brackets an engine's life with two resets of the launch state, so class-wide values left by one
 * test do not reach the next.
 */
#include "support/headless_engine.hpp"

#include "scenes/launch_state.hpp"

namespace testing_support {

HeadlessEngine::HeadlessEngine(bool persistentStore) {
  game::ResetLaunchState();
  auto store = persistentStore ? std::make_unique<engine::SettingsStore>(dir_.path())
                               : std::make_unique<engine::SettingsStore>();
  engine_ = std::make_unique<engine::Engine>(platform_, std::move(store));
}

HeadlessEngine::~HeadlessEngine() {
  // The engine goes first, so whatever its teardown changes there is wiped by the reset.
  engine_.reset();
  game::ResetLaunchState();
}

void HeadlessEngine::Seconds(double seconds) {
  const double until = engine_->time().unscaledTime + seconds - 1e-9;
  while (engine_->time().unscaledTime < until) engine_->RunFrame();
}


}  // namespace testing_support
