#pragma once
// The game's class-wide state that outlives an engine: reset between launches in one process
// (every test, every run of a benchmark body), so each starts as a fresh launch.
#include "core/build_settings.hpp"
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "util/util.hpp"

namespace testing_support {

inline void ResetGameStatics() {
  game::GlobalVars::ResetStatics();
  game::Util::ResetStatics();
  game::SceneValues::Clear();
  game::BuildSettings::Reset();
  game::GoogleAnalyticsController::ResetStatics();
  game::FCMController::ResetStatics();
}

}  // namespace testing_support
