/*
 * Clears process-wide state by calling each owner's own reset, then stops the shared analytics
 * delivery and gives it default options. It takes no world or engine, so it reaches only what the
 * classes hold themselves. A new static value has to join its class's reset, or get a call here,
 * or it carries over into the next launch.
 */
#include "scenes/launch_state.hpp"

#include "core/build_settings.hpp"
#include "core/daily_road.hpp"
#include "core/global_vars.hpp"
#include "core/player_preferences.hpp"
#include "core/run_statistics.hpp"
#include "core/scene_values.hpp"
#include "gameplay/figure_path.hpp"
#include "gameplay/input_touch.hpp"
#include "gameplay/presentation/color_manager.hpp"
#include "gameplay/presentation/highlight_manager.hpp"
#include "replay/race.hpp"
#include "startup/server_controller.hpp"
#include "telemetry/analytics_consent.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/autoplay_bot.hpp"
#include "ui/banner_controller.hpp"
#include "ui/ui_controller.hpp"
#include "util/util.hpp"

namespace game {

void ResetLaunchState() {
  GlobalVars::ResetStatics();
  PlayerPreferences::Reset();
  RunStatistics::Reset();
  Util::ResetStatics();
  DailyRoad::ResetStatics();
  GhostBoard::Reset();
  RaceRoad::ResetStatics();
  SceneValues::Clear();
  BuildSettings::Reset();
  GoogleAnalyticsController::ResetStatics();
  FCMController::ResetStatics();
  AnalyticsConsent::Reset();
  ServerController::ResetStatics();
  BannerController::ResetStatics();
  UIController::ResetStatics();
  HighlightManager::ResetStatics();
  ColorManager::ResetStatics();
  // The events are static: handlers added in one launch would still be called in the next if they
  // were not dropped here.
  InputTouch::OnTouchedDown.Clear();
  InputTouch::OnTouchedUp.Clear();
  AutoplayConfig::Reset();
  // The delivery worker of the process: stopped, its counters and options as new.
  AnalyticsDelivery::Shared().Shutdown();
  // Cleared after Shutdown, since a worker still running could add to counters just set back.
  AnalyticsDelivery::Shared().ResetStats();
  AnalyticsDelivery::Shared().SetOptions({});
}

}  // namespace game
