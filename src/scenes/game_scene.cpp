#include "scenes/game_scene.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "assets/sound_bank.hpp"
#include "core/build_settings.hpp"
#include "core/controls.hpp"
#include "core/daily_road.hpp"
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/ghost.hpp"
#include "gameplay/input_touch.hpp"
#include "gameplay/player.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "gameplay/presentation/desactivate_if_mobile.hpp"
#include "gameplay/presentation/mix_levels.hpp"
#include "gameplay/presentation/reduce_motion.hpp"
#include "gameplay/presentation/run_feel.hpp"
#include "replay/race.hpp"
#include "scenes/block_prefab.hpp"
#include "scenes/camera_fit.hpp"
#include "scenes/camera_rig.hpp"
#include "scenes/figure_prefab.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/palettes.hpp"
#include "ui/autoplay_bot.hpp"
#include "ui/banner_controller.hpp"
#include "ui/menu_keys.hpp"
#include "ui/ui_controller.hpp"
#include "util/util.hpp"

namespace game {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

}  // namespace

void BuildGameScene(engine::World& world) {
  engine::World::Batch batch(world);
  // The game's controls, unless the game has set its own already (a player's, say).
  EnsureControls(engine::Engine::Current().actions());
  const SoundBank& sounds = SoundBank::Get();

  // Update order matters: the bot writes its tap into the frame's input before anyone reads
  // it; the run controller reads button 0 before the run starter acts on the same press.
  world.CreateObject("Autoplay").AddComponent<AutoplayBot>();
  world.CreateObject("InputTouch").AddComponent<InputTouch>();

  GameObject& managerObject = world.CreateObject("GameManager");
  managerObject.AddComponent<engine::AudioSource>().volume = mix_levels::kEffects;
  auto& gm = managerObject.AddComponent<GameManager>();

  // Road, gates and figure, in the colours that stand out on the player's background.
  const GlobalVars* g = GlobalVars::Instance();
  const int background = g ? g->CurrentColor : 0;
  const palettes::GateColors& gateColors = palettes::ShapeColorsFor(background);
  gm.RoadColors.assign(palettes::RoadColors.begin(), palettes::RoadColors.end());
  gm.shapeColors.assign(gateColors.begin(), gateColors.end());
  gm.goodShapeColor = palettes::GoodShapeColor;
  gm.playerColor = palettes::PlayerColor;
  gm.roadMaterial = std::make_shared<engine::Material>("Road", gm.RoadColors[0], "roadColor");
  gm.cubePrefab = BlockPrefab(gm.roadMaterial);
  gm.numMaxOfCubeInScene = SceneValues::Int("numMaxOfCubeInScene", gm.numMaxOfCubeInScene);
  gm.minNumOfCubeInLine = SceneValues::Int("minNumOfCubeInLine", gm.minNumOfCubeInLine);
  gm.maxNumOfCubeInLine = SceneValues::Int("maxNumOfCubeInLine", gm.maxNumOfCubeInLine);
  gm.PostIncrement = SceneValues::Int("PostIncrement", gm.PostIncrement);
  gm.timeToMoveOnOneBlock = SceneValues::Float("timeToMoveOnOneBlock", gm.timeToMoveOnOneBlock);
  gm.FX_Start = sounds.Effect("FX_Start");
  gm.FX_DoorMiss = sounds.Effect("FX_DoorMiss");
  gm.FX_DoorOK = sounds.Effect("FX_DoorOK");
  gm.FX_Reward = sounds.Effect("FX_Reward");
  gm.FX_NewCharacter = sounds.Effect("FX_NewCharacter");
  gm.FX_Shape = sounds.Effect("FX_Shape");
  gm.FX_DoorOKSteps.push_back(gm.FX_DoorOK);
  for (int step = 1;; ++step) {
    auto clip = sounds.Effect("FX_DoorOK_" + std::to_string(step));
    if (!clip) break;
    gm.FX_DoorOKSteps.push_back(std::move(clip));
  }
  BuildFigure(world);  // at the origin, above the first block

  // Camera: looking down the road at the figure's start, sized so the gates ahead fit the
  // display whichever way it is held.
  GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetLocalRotation(camera_rig::Rotation());
  cameraObject.SetLocalPosition(camera_rig::PositionFor(Vec3(0.0f)));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  cameraObject.AddComponent<CameraFit>();  // sized for the display now and whenever its shape changes
  camera.backgroundColor = palettes::BackgroundColors[palettes::BackgroundIndex(background)];
  // A soft light from above on the background; the road's pillars melt into it below the top.
  camera.backgroundGradient = camera_rig::kBackgroundGradient;
  camera.fadeStartY = camera_rig::kFadeStartY;
  camera.fadeEndY = camera_rig::kFadeEndY;

  // The run's flashes and fragments; made before the screen controller, so it still sees that
  // this scene opens on the results.
  ReduceMotion::on = SceneValues::Bool("ReduceMotion", ReduceMotion::on);
  auto& feel = world.CreateObject("RunFeel").AddComponent<RunFeel>();

  // Made before the screen controller, which hands it the banners as it comes up.
  auto& banners = world.CreateObject("BannerController").AddComponent<BannerController>();

  // The menus, over the road.
  GameObject& canvasObject = world.CreateObject("Canvas");
  canvasObject.AddComponent<engine::Canvas>();
  GameObject& controllerObject = world.CreateObject("UIController");
  auto& ui = controllerObject.AddComponent<UIController>();
  ui.Gman = &gm;
  // What the run asks of the screens: the in-game score label and the menu's score texts.
  gm.screen.scoreLabel = [&ui] { return ui.scoreIngame; };
  gm.screen.showScores = [&ui](int extremeBest, int best, int last) {
    ui.SetExtremeBestText(extremeBest);
    ui.SetBestText(best);
    ui.SetLastText(last);
  };
  ui.cam = &camera;
  ui.isAmazon = SceneValues::Bool("isAmazon", false);
  const BuildSettings& settings = BuildSettings::Get();
  ui.iD_iOS = settings.IOS_APP_ID;
  ui.bundleIdAndroid = settings.ANDROID_BUNDLE_ID;
  ui.amazonID = settings.AMAZON_ID;
  ui.Colors.assign(palettes::BackgroundColors.begin(), palettes::BackgroundColors.end());
  // Button colour sets: set 1 is the one every background uses; entry 2 is the title plate's.
  // A button's tint multiplies its picture's colour, so white keeps the colour as it is.
  ui.ButtonColors = {Color::Hex(0xFFFFFF), Color::Hex(0xFFFFFF), Color(0.0f, 0.0f, 0.0f, 0.30f)};
  ui.HighlightButtonColors = {Color(0.94f, 0.96f, 1.0f, 1.0f), Color(0.94f, 0.96f, 1.0f, 1.0f),
                              Color(0.94f, 0.96f, 1.0f, 1.0f)};
  ui.InsideButtonColors = {Color::Hex(0xFFFFFF), Color::Hex(0xFFFFFF), Color::Hex(0xFFFFFF)};
  // Until the menus apply the player's language, the texts are the English ones.
  if (Util::HelpText.empty()) Util::SetText(Util::LanguageType::ENGLISH);
  // Each builder makes one screen's view, and the screen controller is made of the views.
  static_cast<MainMenuView&>(ui) = BuildMainMenu(world, canvasObject, ui);
  static_cast<HudView&>(ui) = BuildHud(world, canvasObject, ui, gm);
  BuildOverlays(world, canvasObject, ui);
  gm.PauseScreen = ui.Screen(ScreenType::Pause);
  if (auto* resume = gm.PauseScreen ? gm.PauseScreen->GetComponentInChildren<engine::Button>() : nullptr)
    gm.PauseCloseButton = &resume->gameObject();
  if (auto* events = engine::EventSystem::current()) events->firstSelectedGameObject = &ui.StartButton->gameObject();
  // The figure drops once the menu has flown off.
  ui.OnUIAnimOutEnd.Add([&gm] { gm.OnClickedStart(); });
  // Over everything, last on the canvas: the game over's red flash and the results' fade-in.
  GameObject& overlayObject = world.CreateObject("FeelOverlay", &canvasObject);
  overlayObject.AddComponent<engine::RectTransform>().stretch = true;
  overlayObject.GetComponent<engine::RectTransform>()->size = Vec2(0.0f);
  auto& overlay = overlayObject.AddComponent<engine::Image>();
  overlay.raycastTarget = false;
  overlay.color = Color(0.0f, 0.0f, 0.0f, 0.0f);
  feel.overlay = &overlay;
  controllerObject.AddComponent<MenuBackKey>();
  controllerObject.AddComponent<MainBannerSlot>();
  banners.MainBanner = ui.MainBannerImage;
  banners.ResultsBanner = ui.ResultsBannerImage;
  // Today's road: its figure path is taken down, and the day's best run so far runs beside it as
  // a ghost; so too in a race (the raced run's figure) and in the study of a recording for one.
  // Made last, so it sees the frame's shape changes and the figure as the frame left it.
  RaceRoad::OnGameSceneBuilt();
  if (DailyRoad::pending || RaceRoad::armed() || RaceRoad::studying)
    BuildGhost(world).gameObject().AddComponent<FigureTrail>();
}

}  // namespace game
