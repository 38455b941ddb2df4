// Partial redraws on the real GL renderer: a frame that differs from the one before in a small
// part of the window is drawn only there, and what the back buffer then holds is, pixel for
// pixel, what a full frame of the same scene draws. Frames that cannot be told apart cheaply,
// or change most of the window, are drawn in full.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/platform/sdl/gl_api.hpp"
#include "engine/platform/sdl/gl_renderer.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

constexpr int kWidth = 360, kHeight = 640;

struct Scene {
  GameObject* camera = nullptr;
  std::vector<GameObject*> blocks;
  GameObject* glass = nullptr;  // a see-through block
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  GameObject* dot = nullptr;
  GameObject* screen = nullptr;  // a panel over most of the window, see-through
};

GameObject& Block(World& world, Vec3 at, Color color) {
  GameObject& block = world.CreateObject("Block");
  block.SetLocalPosition(at);
  auto& renderer = block.AddComponent<MeshRenderer>();
  renderer.mesh = MeshBuilder::BeveledBox(Vec3(1.0f, 4.0f, 1.0f), 0.08f);
  renderer.SetSharedMaterial(std::make_shared<Material>("block", color));
  return block;
}

GameObject& Panel(World& world, GameObject& canvas, Vec2 at, Vec2 size, Color color, ImageShape shape) {
  GameObject& o = world.CreateObject("Panel", &canvas);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchor = Vec2(0.0f);
  rect.pivot = Vec2(0.0f);
  rect.anchoredPosition = at;
  rect.size = size;
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.shape = shape;
  return o;
}

// The game's look: an orthographic camera from above at an angle, a background gradient and
// the fade towards the bottom; a road of blocks; an interface over it.
Scene Build(World& world) {
  Scene s;
  s.camera = &world.CreateObject("Main Camera");
  auto& camera = s.camera->AddComponent<Camera>();
  camera.backgroundColor = Color::Hex(0x2A3550);
  camera.backgroundGradient = 0.08f;
  camera.fadeStartY = -1.4f;
  camera.fadeEndY = -5.5f;
  camera.orthographicSize = 6.0f;
  s.camera->SetLocalPosition(Vec3(8.0f, 10.0f, 8.0f));
  s.camera->SetLocalEulerAngles(Vec3(-35.0f, 45.0f, 0.0f));
  for (int i = 0; i < 6; ++i)
    s.blocks.push_back(
        &Block(world, Vec3(static_cast<float>(i) - 2.0f, -2.0f, -static_cast<float>(i) * 0.5f), Color::Hex(0x78D8CC)));
  s.glass = &Block(world, Vec3(1.0f, -1.0f, 2.0f), Color(0.9f, 0.4f, 0.2f, 0.5f));
  s.canvas = &world.CreateObject("Canvas");
  s.canvas->AddComponent<Canvas>();
  s.panel = &Panel(world, *s.canvas, Vec2(60, 1500), Vec2(420, 260), Color::Hex(0x202538), ImageShape::RoundedRect);
  s.dot = &Panel(world, *s.canvas, Vec2(800, 1600), Vec2(140, 140), Color(1, 1, 1, 1), ImageShape::Circle);
  s.screen = &Panel(world, *s.canvas, Vec2(0, 0), Vec2(1080, 1500), Color(0, 0, 0, 0.1f), ImageShape::Rect);
  return s;
}

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
  bool partial;  // drawn only where it changed
};

std::unique_ptr<SdlPlatform> OpenWindow() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlPlatformOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.fitToDisplay = false;
  return std::make_unique<SdlPlatform>(options);
}

std::vector<std::uint8_t> Pixels(const GlRenderer& renderer) {
  std::vector<std::uint8_t> rgba;
  EXPECT_TRUE(renderer.ReadPixels(kWidth, kHeight, rgba));
  return rgba;
}

// Frames until one is not drawn: the renderer's warm-up (its first few frames) draws each in full.
void Settle(GlRenderer& renderer, World& world) {
  for (int i = 0; i < 10 && renderer.Render(world, Vec2(kWidth, kHeight)); ++i) {
  }
}

// Pixels that differ between two frames by more than `levels` in a channel.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int levels = 0) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.size(); i += 4)
    n += std::abs(a[i] - b[i]) > levels || std::abs(a[i + 1] - b[i + 1]) > levels ||
         std::abs(a[i + 2] - b[i + 2]) > levels;
  return n;
}

// The game draws in part only on llvmpipe, which draws every pixel the same whatever the
// scissor; another rasteriser (softpipe, under the sanitizers) clips triangles to it and a
// gradient may come out a level off.
int LevelsOff() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name && std::string(name).find("llvmpipe") != std::string::npos ? 0 : 1;
}

TEST(PartialRedraw, ASmallChangeIsDrawnOnlyWhereItIsAndLooksAsAFullFrameDoes) {
  const std::vector<Change> changes = {
      {"a block drops a little", [](Scene& s) { s.blocks[2]->SetLocalPosition(Vec3(0.0f, -2.3f, -1.0f)); }, true},
      {"a block is added", [](Scene& s) { Block(s.camera->world(), Vec3(0.5f, -1.0f, 0.0f), Color(1, 1, 1, 1)); },
       true},
      {"a block goes", [](Scene& s) { s.blocks[4]->SetActive(false); }, true},
      {"a block changes colour",
       [](Scene& s) { s.blocks[1]->GetComponent<MeshRenderer>()->material().SetColor(Color::Hex(0xFF8040)); }, true},
      {"the see-through block moves", [](Scene& s) { s.glass->SetLocalPosition(Vec3(1.2f, -1.0f, 2.0f)); }, true},
      {"a round button pulses", [](Scene& s) { s.dot->GetComponent<RectTransform>()->size = Vec2(150, 150); }, true},
      {"a panel changes colour", [](Scene& s) { s.panel->GetComponent<Image>()->color = Color::Hex(0x303850); }, true},
      {"a panel over most of the window fades", [](Scene& s) { s.screen->GetComponent<Image>()->color.a = 0.2f; },
       false},
      {"the camera moves", [](Scene& s) { s.camera->SetLocalPosition(Vec3(8.1f, 10.0f, 8.0f)); }, false},
      {"an interface quad is added",
       [](Scene& s) {
         Panel(s.camera->world(), *s.canvas, Vec2(100, 100), Vec2(50, 50), Color(1, 0, 0, 1), ImageShape::Rect);
       },
       false},
  };
  auto platform = OpenWindow();
  if (!platform->ok()) GTEST_SKIP() << "no OpenGL 3.3 window on this machine";
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Engine engine(*platform, nullptr);
    Scene scene = Build(engine.world());
    for (int i = 0; i < 3; ++i) engine.RunFrame();  // started, laid out
    // The test's own renderer on the window's context, drawn without a swap: the back buffer
    // keeps each frame, as a window that shows part of it does.
    GlRenderer renderer;
    ASSERT_TRUE(renderer.ok());
    renderer.SetPartialRedraws(true);
    const Vec2 size(kWidth, kHeight);
    ASSERT_TRUE(renderer.Render(engine.world(), size));
    EXPECT_FALSE(renderer.stats().partial) << "the first frame is drawn in full";
    Settle(renderer, engine.world());
    const std::vector<std::uint8_t> before = Pixels(renderer);
    EXPECT_FALSE(renderer.Render(engine.world(), size)) << "nothing changed, nothing drawn";

    change.apply(scene);
    ASSERT_TRUE(renderer.Render(engine.world(), size));
    const FrameStats drawn = renderer.stats();
    const PixelRegion region = renderer.drawnRegion();
    const std::vector<std::uint8_t> partly = Pixels(renderer);
    renderer.Invalidate();
    ASSERT_TRUE(renderer.Render(engine.world(), size));
    const std::vector<std::uint8_t> full = Pixels(renderer);

    EXPECT_GT(Differing(before, full), 0) << "the change shows";
    EXPECT_EQ(Differing(partly, full, LevelsOff()), 0) << "the frame drawn in part is the full frame";
    EXPECT_EQ(drawn.partial, change.partial);
    if (change.partial) {
      EXPECT_LT(drawn.drawnPixels, kWidth * kHeight / 4);
      EXPECT_EQ(drawn.drawnPixels, region.width * region.height);
      EXPECT_GE(region.x, 0);
      EXPECT_GE(region.y, 0);
      EXPECT_LE(region.x + region.width, kWidth);
      EXPECT_LE(region.y + region.height, kHeight);
    } else {
      EXPECT_EQ(region, (PixelRegion{0, 0, kWidth, kHeight}));
    }
  }
}

TEST(PartialRedraw, AChangeNobodyCanSeeDrawsNothing) {
  auto platform = OpenWindow();
  if (!platform->ok()) GTEST_SKIP() << "no OpenGL 3.3 window on this machine";
  Engine engine(*platform, nullptr);
  Scene scene = Build(engine.world());
  for (int i = 0; i < 3; ++i) engine.RunFrame();
  GlRenderer renderer;
  renderer.SetPartialRedraws(true);
  const Vec2 size(kWidth, kHeight);
  Settle(renderer, engine.world());
  const std::vector<std::uint8_t> before = Pixels(renderer);
  // Far out of the view, either side of it.
  GameObject& away = Block(engine.world(), Vec3(200.0f, 0.0f, -200.0f), Color(1, 1, 1, 1));
  EXPECT_FALSE(renderer.Render(engine.world(), size));
  away.SetLocalPosition(Vec3(-300.0f, 0.0f, 300.0f));
  EXPECT_FALSE(renderer.Render(engine.world(), size));
  EXPECT_EQ(Differing(before, Pixels(renderer)), 0);
  // Without partial redraws a frame that differs anywhere is drawn in full.
  renderer.SetPartialRedraws(false);
  ASSERT_TRUE(renderer.Render(engine.world(), size));
  scene.blocks[0]->SetLocalPosition(Vec3(-2.0f, -2.2f, 0.0f));
  ASSERT_TRUE(renderer.Render(engine.world(), size));
  EXPECT_FALSE(renderer.stats().partial);
  EXPECT_EQ(renderer.drawnRegion(), (PixelRegion{0, 0, kWidth, kHeight}));
}

}  // namespace
}  // namespace engine
