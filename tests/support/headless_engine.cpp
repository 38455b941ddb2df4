#include "support/headless_engine.hpp"

#include "core/build_settings.hpp"
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "util/util.hpp"

namespace testing_support {

namespace {
void ResetGameStatics() {
  game::GlobalVars::ResetStatics();
  game::Util::ResetStatics();
  game::SceneValues::Clear();
  game::BuildSettings::Reset();
  game::GoogleAnalyticsController::ResetStatics();
  game::FCMController::ResetStatics();
}
}  // namespace

HeadlessEngine::HeadlessEngine(bool persistentStore) {
  ResetGameStatics();
  auto store = persistentStore ? std::make_unique<engine::SettingsStore>(dir_.path()) : std::make_unique<engine::SettingsStore>();
  engine_ = std::make_unique<engine::Engine>(platform_, std::move(store));
}

HeadlessEngine::~HeadlessEngine() {
  engine_.reset();
  ResetGameStatics();
}

void HeadlessEngine::Seconds(double seconds) {
  const double until = engine_->time().unscaledTime + seconds - 1e-9;
  while (engine_->time().unscaledTime < until) engine_->RunFrame();
}

void HeadlessEngine::ReopenStore() {
  // The engine keeps its store; swap in a fresh one read from the same folder.
  engine_->store().~SettingsStore();
  new (&engine_->store()) engine::SettingsStore(dir_.path());
}

}  // namespace testing_support
