/*
 * Counts a started run, reports it to both telemetry controllers, then saves the new count with
 * the settings.
 */
#include "core/global_vars.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace game {

void GlobalVars::RecordRunStart() {
  TotalPlays += 1;
  GoogleAnalyticsController::reportGameplayUnlockedScreen();
  FCMController::reportGameplayUnlockedScreen();
  SaveData();
}

}  // namespace game
