/*
 * Runs the real engine on a headless platform with a settings store on disk or in memory, stepping
 * whole frames until enough unscaled time has passed.
 */
#include "support/engine_harness.hpp"

namespace testing_support {

EngineHarness::EngineHarness(bool persistentStore) {
  auto store = persistentStore ? std::make_unique<engine::SettingsStore>(dir_.path())
                               : std::make_unique<engine::SettingsStore>();
  engine_ = std::make_unique<engine::Engine>(platform_, std::move(store));
}

EngineHarness::~EngineHarness() { engine_.reset(); }

void EngineHarness::Seconds(double seconds) {
  // The tiny slack stops rounding in summed frame times from costing an extra frame.
  const double until = engine_->time().unscaledTime + seconds - 1e-9;
  while (engine_->time().unscaledTime < until) engine_->RunFrame();
}

}  // namespace testing_support
