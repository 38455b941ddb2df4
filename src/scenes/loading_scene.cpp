#include "scenes/loading_scene.hpp"

#include "core/build_settings.hpp"
#include "core/controls.hpp"
#include "core/global_vars.hpp"
#include "core/player_preferences.hpp"
#include "core/scene_values.hpp"
#include "engine/engine.hpp"
#include "engine/net/transport.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "scenes/launch_services.hpp"
#include "scenes/loading_screen_view.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/launch_language.hpp"
#include "startup/load_screen_controller.hpp"
#include "startup/server_controller.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace game {

void BuildLoadingScene(engine::World& world) {
  // The game's controls (the loading screens' buttons take select and the focus keys).
  EnsureControls(engine::Engine::Current().actions());
  // Every request of the launch names the game and its version.
  engine::Transport::SetUserAgent("Shapegate/" + BuildSettings::Get().VERSION_STRING);
  // Objects that live for the whole launch (each makes itself persistent when created).
  auto& state = world.CreateObject("GlobalVars");
  auto& globals = state.AddComponent<GlobalVars>();
  // The cross-promotion pictures arrive here: hidden holders under the persistent state, so
  // the pictures are still there for the menus after the scene change.
  auto& holders = world.CreateObject("ServerImages", &state);
  holders.SetActive(false);
  for (int i = 0; i < kServerImageCount; ++i)
    globals.serverImages.push_back(
        &world.CreateObject("ServerImage" + std::to_string(i), &holders).AddComponent<engine::Image>());

  // The two analytics sinks. Each makes its first object persistent when created; a second
  // Google Analytics sink would remove itself, a second Firebase sink would just stay here.
  world.CreateObject("GoogleAnalyticsController").AddComponent<GoogleAnalyticsController>();
  world.CreateObject("FCMController").AddComponent<FCMController>();

  // The content server's files and the game's web client.
  auto& serverObject = world.CreateObject("ServerController");
  auto& server = serverObject.AddComponent<ServerController>();

  CreateLaunchServices(world);

  // The loading picture, its stops, and the sequence that runs them.
  // In the player's language and text size: both come from the store, which start-up has read
  // already (the per-launch set-up reads them again with the rest).
  const auto& store = engine::Engine::Current().store();
  PlayerPreferences::Load(store);
  const LoadingScreenView view = BuildLoadingScreen(world, LaunchTextLanguage(store));
  auto& loader = world.CreateObject("LoadScreen");
  auto& sequence = loader.AddComponent<LoadScreenController>();
  sequence.duration = SceneValues::Float("duration", 1.0f);
  sequence.timeLimit = SceneValues::Float("loadingTimeLimit", 0.0f);
  sequence.nextScene = kGameSceneName;
  sequence.serverController = &server;
  sequence.VersionMenu = view.VersionMenu;
  sequence.VersionButton = view.VersionButton;
  sequence.ErrorMenu = view.ErrorMenu;
  sequence.ErrorButton = view.ErrorButton;
  sequence.MaintenanceMenu = view.MaintenanceMenu;
  view.VersionButton->onClick = [&sequence] { sequence.GotoVersionStore(); };
  view.ErrorButton->onClick = [&sequence] { sequence.OnClickErrorButton(); };
}

}  // namespace game
