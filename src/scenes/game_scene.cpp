#include "scenes/game_scene.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "assets/sound_bank.hpp"
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/autoplay_bot.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/input_touch.hpp"
#include "gameplay/player.hpp"
#include "gameplay/presentation/desactivate_if_mobile.hpp"
#include "gameplay/run_starter.hpp"
#include "scenes/block_prefab.hpp"
#include "scenes/camera_fit.hpp"
#include "scenes/camera_rig.hpp"
#include "scenes/figure_prefab.hpp"
#include "scenes/palettes.hpp"
#include "util/util.hpp"

namespace game {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr Color kInk = Color::Hex(0xFFFFFF);
constexpr Color kPlate = Color(0.0f, 0.0f, 0.0f, 0.28f);
constexpr Color kButton = Color::Hex(0xFFD166);
constexpr Color kButtonInk = Color::Hex(0x23304A);

GameObject& UiNode(engine::World& world, const char* name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                   Vec2 size) {
  GameObject& o = world.CreateObject(name, &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchor = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.size = size;
  return o;
}

GameObject& FullScreen(engine::World& world, const char* name, GameObject& parent) {
  GameObject& o = UiNode(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  o.GetComponent<engine::RectTransform>()->stretch = true;
  return o;
}

engine::Text& Label(GameObject& o, std::string text, float size, Color color, bool bold) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  t.bold = bold;
  return t;
}

engine::Button& RoundButton(engine::World& world, const char* name, GameObject& parent, Vec2 anchor, Vec2 position,
                            Vec2 size, const char* caption, float fontSize, const char* handler) {
  GameObject& o = UiNode(world, name, parent, anchor, anchor, position, size);
  auto& image = o.AddComponent<engine::Image>();
  image.color = kButton;
  image.shape = engine::ImageShape::RoundedRect;
  image.cornerRadius = size.y * 0.5f;
  auto& button = o.AddComponent<engine::Button>();
  button.handlerName = handler;
  button.colors.normalColor = kButton;
  Label(FullScreen(world, "Label", o), caption, fontSize, kButtonInk, true);
  return button;
}

Difficulties StartDifficulty() {
  if (AutoplayConfig::enabled) return AutoplayConfig::difficulty;
  const int d = SceneValues::Int("AUTOPLAY_DIFFICULTY", static_cast<int>(Difficulties::Normal));
  if (d == static_cast<int>(Difficulties::Easy) || d == static_cast<int>(Difficulties::Extreme)) return static_cast<Difficulties>(d);
  return Difficulties::Normal;
}
}  // namespace

void BuildGameScene(engine::World& world) {
  engine::World::Batch batch(world);
  const SoundBank& sounds = SoundBank::Get();

  // Update order matters: the bot writes its tap into the frame's input before anyone reads
  // it; the run controller reads button 0 before the run starter acts on the same press.
  world.CreateObject("Autoplay").AddComponent<AutoplayBot>();
  world.CreateObject("InputTouch").AddComponent<InputTouch>();

  GameObject& managerObject = world.CreateObject("GameManager");
  managerObject.AddComponent<engine::AudioSource>();
  auto& gm = managerObject.AddComponent<GameManager>();
  GameObject& starterObject = world.CreateObject("RunStarter");
  auto& starter = starterObject.AddComponent<RunStarter>();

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

  // Interface.
  GameObject& canvasObject = world.CreateObject("Canvas");
  canvasObject.AddComponent<engine::Canvas>();

  // Menu: what to do, and the scores so far.
  GameObject& menu = FullScreen(world, "Menu", canvasObject);
  // On a soft plate, so they read over the road whichever way the display is held.
  GameObject& titlePlate = UiNode(world, "TitlePlate", menu, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -90}, {940, 390});
  auto& titlePlateImage = titlePlate.AddComponent<engine::Image>();
  titlePlateImage.color = kPlate;
  titlePlateImage.shape = engine::ImageShape::RoundedRect;
  titlePlateImage.cornerRadius = 56;
  GameObject& title = UiNode(world, "Title", menu, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -150}, {900, 160});
  Label(title, "SHAPEGATE", 110, kInk, true);
  GameObject& scores = UiNode(world, "Scores", menu, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -330}, {900, 200});
  starter.bestText = &Label(UiNode(world, "Best", scores, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {900, 70}), "", 56, kInk, true);
  starter.extremeBestText =
      &Label(UiNode(world, "ExtremeBest", scores, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -70}, {900, 60}), "", 40, kInk, false);
  starter.extremeBestText->gameObject().SetActive(false);  // the menus show it later
  starter.lastText = &Label(UiNode(world, "Last", scores, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -70}, {900, 60}), "", 44, kInk, false);
  auto& play = RoundButton(world, "Play", menu, {0.5f, 0.0f}, {0, 170}, {560, 150}, "TAP TO PLAY", 60, "StartRun");
  play.onClick = [&starter] { starter.StartRun(starter.startDifficulty); };
  starter.menuOverlay = &menu;

  // In-game: the score, the speed readout, the pause button.
  GameObject& hud = FullScreen(world, "Hud", canvasObject);
  GameObject& plate = UiNode(world, "ScorePlate", hud, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -70}, {340, 180});
  auto& plateImage = plate.AddComponent<engine::Image>();
  plateImage.color = kPlate;
  plateImage.shape = engine::ImageShape::RoundedRect;
  plateImage.cornerRadius = 40;
  starter.scoreIngame = &Label(FullScreen(world, "Score", plate), "0", 120, kInk, true);
  GameObject& speed = UiNode(world, "SpeedText", hud, {0.0f, 0.0f}, {0.0f, 0.0f}, {30, 24}, {560, 44});
  gm.SpeedText = &Label(speed, "", 30, Color(1, 1, 1, 0.45f), false);
  gm.SpeedText->align = engine::TextAlign::Left;
  auto& pauseButton = RoundButton(world, "Pause", hud, {1.0f, 1.0f}, {-50, -70}, {120, 120}, "II", 54, "OnClickPause");
  pauseButton.gameObject().GetComponent<engine::Image>()->shape = engine::ImageShape::Circle;
  pauseButton.onClick = [&gm] { gm.OnClickPause(); };
  GameObject& keyHint = UiNode(world, "PauseKeyHint", hud, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30, -200}, {300, 40});
  Label(keyHint, "Esc: pause", 28, Color(1, 1, 1, 0.6f), false).align = engine::TextAlign::Right;
  keyHint.AddComponent<DesactivateIfMobile>();
  starter.hud = &hud;

  // Tutorial overlay: shown from the start of a run until the first tap.
  GameObject& tutorial = FullScreen(world, "Tutorial", canvasObject);
  // Low on the screen, clear of the figure in the middle, upright or sideways.
  GameObject& help = UiNode(world, "Help", tutorial, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 90}, {880, 400});
  auto& helpPlate = help.AddComponent<engine::Image>();
  helpPlate.color = kPlate;
  helpPlate.shape = engine::ImageShape::RoundedRect;
  helpPlate.cornerRadius = 48;
  // Until the menus apply the player's language, the texts are the English ones.
  if (Util::HelpText.empty()) Util::SetText(Util::LanguageType::ENGLISH);
  Label(FullScreen(world, "HelpText", help), Util::HelpText, 48, kInk, false);
  auto& tutorialButton = tutorial.AddComponent<engine::Button>();
  tutorialButton.handlerName = "TutorialClick";
  tutorialButton.onClick = [&starter] { starter.TutorialTap(); };
  starter.tutorialOverlay = &tutorial;
  gm.TutorialImage = &tutorial;

  // Pause overlay.
  GameObject& pause = FullScreen(world, "PauseScreen", canvasObject);
  auto& dim = pause.AddComponent<engine::Image>();
  dim.color = Color(0.0f, 0.0f, 0.0f, 0.55f);
  Label(UiNode(world, "Paused", pause, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {900, 160}), "PAUSED", 110, kInk, true);
  auto& resume = RoundButton(world, "Resume", pause, {0.5f, 0.5f}, {0, -60}, {520, 150}, "RESUME", 60, "OnClickPauseClose");
  resume.onClick = [&gm] { gm.OnClickPauseClose(); };
  pause.SetActive(false);
  gm.PauseScreen = &pause;
  gm.PauseCloseButton = &resume.gameObject();

  starter.startDifficulty = StartDifficulty();
}

}  // namespace game
