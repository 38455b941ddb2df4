// The real SDL platform (on the offscreen video driver where there is no display): game
// controllers and TV remotes that come and go while the game runs, a missing font, the
// window's own keys and events, and the window remembered between launches.
#include "engine/platform/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

std::unique_ptr<SdlPlatform> OpenWindow(GlRendererOptions renderer = {}, std::filesystem::path placementFile = {},
                                        bool sizeGiven = true) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // A test window never has the focus, and SDL holds back controller input from unfocused ones.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SdlPlatformOptions options;
  options.width = 360;
  options.height = 640;
  options.vsync = false;
  options.fitToDisplay = false;
  options.renderer = std::move(renderer);
  options.placementFile = std::move(placementFile);
  options.sizeGiven = sizeGiven;
  return std::make_unique<SdlPlatform>(options);
}

// A controller plugged in while the game runs, as SDL sees a real one.
struct VirtualController {
  int deviceIndex = -1;
  SDL_Joystick* joystick = nullptr;

  bool Plug(Uint16 vendor = 0, Uint16 product = 0) {
    SDL_VirtualJoystickDesc desc{};
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test remote";
    deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0) return false;
    joystick = SDL_JoystickOpen(deviceIndex);  // to set its buttons
    return joystick != nullptr;
  }
  void Unplug() {
    if (joystick) SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
  }
};

// One frame of input as the engine takes it.
InputState Poll(SdlPlatform& platform) {
  InputState in;
  in.BeginFrame();
  platform.PollInput(in);
  return in;
}

// Frames until the select button is seen down (or a few frames have passed).
bool SelectArrives(SdlPlatform& platform, VirtualController& pad) {
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  bool seen = false;
  for (int i = 0; i < 5 && !seen; ++i) seen = Poll(platform).button0Down;
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  for (int i = 0; i < 2; ++i) Poll(platform);
  return seen;
}

TEST(SdlPlatform, ControllersPluggedInUnpluggedAndBackWhileRunningReachTheGame) {
  auto platform = OpenWindow();
  if (!platform->ok()) GTEST_SKIP() << "no OpenGL 3.3 window on this machine";
  for (int i = 0; i < 3; ++i) Poll(*platform);  // running with no controller

  VirtualController pad;
  ASSERT_TRUE(pad.Plug()) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(pad.deviceIndex));
  Poll(*platform);  // the platform hears of it and opens it
  EXPECT_TRUE(SelectArrives(*platform, pad)) << "the remote's select button is the action";
  pad.Unplug();
  for (int i = 0; i < 3; ++i) Poll(*platform);

  VirtualController again;
  ASSERT_TRUE(again.Plug()) << SDL_GetError();
  Poll(*platform);
  EXPECT_TRUE(SelectArrives(*platform, again)) << "plugged back in, it works again";
  again.Unplug();
  Poll(*platform);
}

// The glyphs follow the kind of pad SDL reports (by its maker's ids), from when it is plugged in
// and again from each press; unplugged, the hints go back to keys.
TEST(SdlPlatform, TheKindOfPadIsKnownFromItsPlugAndItsPresses) {
  auto platform = OpenWindow();
  if (!platform->ok()) GTEST_SKIP() << "no OpenGL 3.3 window on this machine";
  struct Case {
    const char* name;
    Uint16 vendor, product;
    PadKind kind;
  } cases[] = {
      {"no ids", 0, 0, PadKind::Generic},
      {"Xbox One S", 0x045e, 0x02ea, PadKind::Xbox},
      {"DualShock 4", 0x054c, 0x09cc, PadKind::PlayStation},
      {"Switch Pro", 0x057e, 0x2009, PadKind::Nintendo},
  };
  InputState in;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualController pad;
    ASSERT_TRUE(pad.Plug(c.vendor, c.product)) << SDL_GetError();
    in.BeginFrame();
    platform->PollInput(in);  // heard of and opened
    EXPECT_EQ(in.padKind, c.kind) << "known from the plug";
    EXPECT_EQ(in.lastDevice, InputDevice::Key) << "a pad plugged in is not yet the one in hand";
    in.padKind = PadKind::None;
    pad.Button(SDL_CONTROLLER_BUTTON_X, true);
    bool pressed = false;
    for (int i = 0; i < 5 && !pressed; ++i) {
      in.BeginFrame();
      platform->PollInput(in);
      for (std::size_t p = 0; p < in.pressCount; ++p)
        pressed = pressed || (in.presses[p].device == InputDevice::PadButton && in.presses[p].code == pad::X);
    }
    EXPECT_TRUE(pressed) << "a button no action names still arrives, so it can be bound";
    EXPECT_EQ(in.padKind, c.kind) << "known from the press";
    EXPECT_EQ(in.lastDevice, InputDevice::PadButton);
    pad.Button(SDL_CONTROLLER_BUTTON_X, false);
    pad.Unplug();
    for (int i = 0; i < 3; ++i) {
      in.BeginFrame();
      platform->PollInput(in);
    }
    EXPECT_EQ(in.padKind, PadKind::None) << "the last pad gone";
    EXPECT_EQ(in.lastDevice, InputDevice::Key);
    in.lastDevice = InputDevice::Key;
  }
}

TEST(SdlPlatform, AMissingFontLeavesTheLabelsEmptyAndTheGameRunning) {
  std::vector<std::string> warnings;
  Log::SetListener([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  GlRendererOptions renderer;
  renderer.fontPath = "/nonexistent/Regular.ttf";
  renderer.boldFontPath = "/nonexistent/Bold.ttf";
  auto platform = OpenWindow(renderer);
  if (!platform->ok()) {
    Log::SetListener(nullptr);
    GTEST_SKIP() << "no OpenGL 3.3 window on this machine";
  }
  {
    Engine engine(*platform, nullptr);
    World& world = engine.world();
    world.CreateObject("Main Camera").AddComponent<Camera>();
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (const bool bold : {false, true}) {
      GameObject& o = world.CreateObject("Label", &canvas);
      o.AddComponent<RectTransform>().size = Vec2(600, 100);
      auto& label = o.AddComponent<Text>();
      label.text = "SCORE 12";
      label.bold = bold;
    }
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    EXPECT_EQ(platform->lastFrameStats().glErrors, 0);
    testing_support::TempDir dir;
    EXPECT_TRUE(platform->SaveScreenshot((dir.path() / "frame.png").string()));
  }
  Log::SetListener(nullptr);
  bool warned = false;
  for (const auto& w : warnings) warned = warned || w.find("/nonexistent/Regular.ttf") != std::string::npos;
  EXPECT_TRUE(warned) << "one warning names the font that is missing";
}

// A label's texts are kept while they are drawn, and let go a minute after they stop being
// drawn: an hour of runs shows thousands of scores, each once.
TEST(SdlPlatform, TextsNoLongerDrawnAreLetGo) {
  GlRendererOptions renderer;
  renderer.fontPath = renderer.boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // fonts-dejavu-core
  if (!std::filesystem::exists(renderer.fontPath)) GTEST_SKIP() << "no font to draw with";
  auto platform = OpenWindow(renderer);
  if (!platform->ok()) GTEST_SKIP() << "no OpenGL 3.3 window on this machine";
  Engine engine(*platform, nullptr);
  World& world = engine.world();
  world.CreateObject("Main Camera").AddComponent<Camera>();
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& o = world.CreateObject("Score", &canvas);
  o.AddComponent<RectTransform>().size = Vec2(300, 100);
  auto& score = o.AddComponent<Text>();
  GameObject& t = world.CreateObject("Title", &canvas);
  t.AddComponent<RectTransform>().size = Vec2(300, 100);
  t.AddComponent<Text>().text = "BEST";
  for (int i = 1; i <= 40; ++i) {
    score.text = std::to_string(i);
    platform->Render(world);
  }
  EXPECT_EQ(platform->lastFrameStats().textsHeld, 41);
  // Over a minute of frames with the score standing at 40: the other 39 scores go, the
  // title and the last score stay.
  for (int i = 0; i < 6200; ++i) platform->Render(world);
  EXPECT_EQ(platform->lastFrameStats().textsHeld, 2);
  EXPECT_EQ(platform->lastFrameStats().glErrors, 0);
}

// Once the 3D programs are made (the menu's first frame) the renderer has made every program it
// draws with and lets the driver drop its shader compiler's tables; a window made after that
// compiles its programs again and draws the same picture.
TEST(SdlPlatform, AWindowMadeAfterTheCompilerWasLetGoDrawsTheSamePicture) {
  testing_support::TempDir dir;
  std::vector<std::string> pictures;
  for (int window = 0; window < 2; ++window) {
    auto platform = OpenWindow();
    if (!platform->ok()) GTEST_SKIP() << "no OpenGL 3.3 window on this machine";
    Engine engine(*platform, nullptr);
    World& world = engine.world();
    auto& camera = world.CreateObject("Main Camera").AddComponent<Camera>();
    camera.backgroundColor = Color(0.2f, 0.5f, 0.8f, 1.0f);
    camera.backgroundGradient = 0.6f;  // drawn by a 3D program
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    world.CreateObject("Panel", &canvas).AddComponent<RectTransform>().size = Vec2(200, 100);
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    EXPECT_EQ(platform->lastFrameStats().glErrors, 0) << "window " << window;
    const auto file = dir.path() / ("frame" + std::to_string(window) + ".png");
    ASSERT_TRUE(platform->SaveScreenshot(file.string()));
    std::ifstream in(file, std::ios::binary);
    pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(pictures[0].empty());
  EXPECT_EQ(pictures[0], pictures[1]);
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  return e;
}

InputState PollAfter(SdlPlatform& platform, SDL_Event event) {
  SDL_PushEvent(&event);
  return Poll(platform);
}

TEST(SdlPlatform, F11AndAltEnterToggleFullscreenAndAreNotTheSelectButton) {
  auto platform = OpenWindow();
  ASSERT_TRUE(platform->ok());
  struct Row {
    const char* name;
    SDL_Event key;
    bool toggles, selects;
  };
  for (const Row& row : {Row{"F11", Key(SDLK_F11), true, false}, Row{"F11 again", Key(SDLK_F11), true, false},
                         Row{"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), true, false},
                         Row{"Alt+keypad Enter", Key(SDLK_KP_ENTER, KMOD_RALT), true, false},
                         Row{"held F11 repeating", Key(SDLK_F11, KMOD_NONE, true), false, false},
                         Row{"Enter alone", Key(SDLK_RETURN), false, true}}) {
    SCOPED_TRACE(row.name);
    const bool before = platform->fullscreen();
    const InputState in = PollAfter(*platform, row.key);
    EXPECT_EQ(platform->fullscreen() != before, row.toggles);
    EXPECT_EQ(in.button0Down, row.selects);
  }
}

TEST(SdlPlatform, LosingTheFocusOrMinimisingReachesTheGame) {
  auto platform = OpenWindow();
  ASSERT_TRUE(platform->ok());
  struct Row {
    SDL_WindowEventID event;
    bool lost;
  };
  for (const Row& row : {Row{SDL_WINDOWEVENT_FOCUS_LOST, true}, Row{SDL_WINDOWEVENT_MINIMIZED, true},
                         Row{SDL_WINDOWEVENT_FOCUS_GAINED, false}, Row{SDL_WINDOWEVENT_RESTORED, false},
                         Row{SDL_WINDOWEVENT_EXPOSED, false}}) {
    SCOPED_TRACE(static_cast<int>(row.event));
    EXPECT_EQ(PollAfter(*platform, WindowEvent(row.event)).focusLost, row.lost);
    EXPECT_FALSE(Poll(*platform).focusLost) << "it is an edge: one frame";
  }
}

TEST(SdlPlatform, TheWindowOpensAsThePlayerLeftIt) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "window.json";
  {
    auto platform = OpenWindow({}, file);
    ASSERT_TRUE(platform->ok());
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 420, 560);
    Poll(*platform);
    // Fullscreen does not change the window size that is remembered.
    platform->SetFullscreen(true);
    Poll(*platform);
  }
  {
    auto platform = OpenWindow({}, file, false);
    ASSERT_TRUE(platform->ok());
    EXPECT_TRUE(platform->fullscreen());
    EXPECT_EQ(platform->placement().width, 420);
    EXPECT_EQ(platform->placement().height, 560);
    platform->SetFullscreen(false);
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    EXPECT_EQ(w, 420);
    EXPECT_EQ(h, 560);
  }
  // A size asked for on the command line wins over the remembered one.
  auto platform = OpenWindow({}, file, true);
  ASSERT_TRUE(platform->ok());
  EXPECT_EQ(platform->placement().width, 360);
  EXPECT_FALSE(platform->fullscreen());
}

}  // namespace
}  // namespace engine
