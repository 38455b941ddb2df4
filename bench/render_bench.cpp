#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "alloc_counter.hpp"
#include "engine/engine.hpp"
#include "engine/platform/install_paths.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "scenes/game_fonts.hpp"
#include "scenes/gate_panel_mesh.hpp"

namespace {

using namespace engine;

GameObject& Solid(World& world, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material, Vec3 at) {
  GameObject& o = world.CreateObject("solid");
  o.SetLocalPosition(at);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(std::move(material));
  return o;
}

GameObject& Widget(World& world, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = world.CreateObject("widget", &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchor = anchor;
  rt.anchoredPosition = position;
  rt.size = size;
  return o;
}

// What a frame of a run holds: eleven road blocks sharing one material, two gates, the figure
// and its shadow, the score plate and a few buttons with labels.
void BuildRunScene(World& world) {
  auto road = std::make_shared<Material>("Road", Color::Hex(0xF4B942), "roadColor");
  const auto block = MeshBuilder::BeveledBox(Vec3(1.0f), 0.07f);
  for (int i = 0; i < 11; ++i)
    Solid(world, block, road, Vec3(-static_cast<float>(i / 6), -1.0f, -static_cast<float>(i % 6)));
  Solid(world, game::GatePanel(game::HoleShape::Circle, {1.0f, 1.1f}, 0.14f, 0.62f),
        std::make_shared<Material>("Gate", Color::Hex(0xE9546B)), Vec3(0, 0.05f, -3));
  Solid(world, game::GatePanel(game::HoleShape::Triangle, {1.0f, 1.1f}, 0.14f, 0.62f),
        std::make_shared<Material>("Gate", Color::Hex(0x4DC6A2)), Vec3(-1, 0.05f, -5));
  Solid(world, MeshBuilder::Sphere(0.3f, 32), std::make_shared<Material>("Player", Color()), Vec3(0, -0.2f, 0));
  auto shadow = std::make_shared<Material>("Shadow", Color(0, 0, 0, 0.28f));
  shadow->unlit = true;
  Solid(world, MeshBuilder::Disc(0.34f, 32), shadow, Vec3(0, -0.495f, 0));

  GameObject& cam = world.CreateObject("Main Camera");
  const glm::quat q =
      glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(-35.264f), Vec3(1, 0, 0));
  cam.SetLocalRotation(q);
  cam.SetLocalPosition(Vec3(-1, -1, -3) - (q * Vec3(0, 0, -1)) * 30.0f);
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 6.0f;
  // The game's look: a soft gradient behind, the blocks' pillars melting into it.
  camera.backgroundGradient = 0.08f;
  camera.fadeStartY = -1.4f;
  camera.fadeEndY = -5.5f;

  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& plate = Widget(world, canvas, {0.5f, 1.0f}, {0, -160}, {340, 180});
  auto& plateImage = plate.AddComponent<Image>();
  plateImage.color = Color(0, 0, 0, 0.3f);
  plateImage.shape = ImageShape::RoundedRect;
  auto& score = Widget(world, plate, {0.5f, 0.5f}, {0, 0}, {340, 180}).AddComponent<Text>();
  score.text = "27";
  score.fontSize = 120;
  score.bold = true;
  for (int i = 0; i < 3; ++i) {
    GameObject& button = Widget(world, canvas, {0.5f, 0.0f}, {0, 150.0f + 170.0f * static_cast<float>(i)}, {560, 150});
    auto& image = button.AddComponent<Image>();
    image.shape = ImageShape::RoundedRect;
    image.cornerRadius = 75;
    image.color = Color::Hex(0xFFD166);
    auto& label = Widget(world, button, {0.5f, 0.5f}, {0, 0}, {560, 150}).AddComponent<Text>();
    label.text = i == 0 ? "EASY" : i == 1 ? "NORMAL" : "EXTREME";
    label.fontSize = 64;
    label.bold = true;
  }
  auto& pause = Widget(world, canvas, {1.0f, 1.0f}, {-110, -130}, {120, 120}).AddComponent<Image>();
  pause.shape = ImageShape::Circle;
}

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Frames of the run scene at 1280x720 on the GL driver (offscreen without a display; Mesa's
// software rasteriser here). Argument 0: samples per pixel (0 none, 4 as on a graphics card);
// argument 1: 1 draws every frame anew, 0 leaves the scene still, so frames after the first
// are not drawn again. Counters: the whole process's CPU per frame (the rasteriser's threads
// too), the renderer's own share of the main thread, draw calls and heap allocations.
void BM_RenderRunFrame1280x720(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlPlatformOptions options = SdlPlatformOptions::Landscape();
  options.vsync = false;
  options.fitToDisplay = false;
  options.multisampling = static_cast<int>(state.range(0));
  const bool redraw = state.range(1) != 0;
  const game::FontFiles fonts = game::GameFonts(engine::ProgramFolder());
  options.renderer.fontPath = fonts.regular;
  options.renderer.boldFontPath = fonts.bold;
  SdlPlatform platform(options);
  if (!platform.ok()) {
    state.SkipWithError("no GL 3.3 context on this machine");
    return;
  }
  Engine engine(platform, nullptr);
  BuildRunScene(engine.world());
  for (int i = 0; i < 10; ++i) platform.Render(engine.world());  // uploads, labels, warm-up
  double cpu = 0, own = 0;
  int draws = 0;
  const std::size_t before = bench::Allocations();
  const double processBefore = ProcessCpuMs();
  for (auto _ : state) {
    if (redraw) platform.RedrawNextFrame();
    platform.Render(engine.world());
    cpu += platform.lastFrameStats().renderCpuMs;
    own += platform.lastFrameStats().buildCpuMs;
    draws = platform.lastFrameStats().drawCalls;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["samples"] = platform.msaaSamples();
  state.counters["process_cpu_ms"] = (ProcessCpuMs() - processBefore) / n;
  state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / n;
  state.counters["render_cpu_ms"] = cpu / n;
  state.counters["own_cpu_ms"] = own / n;
  state.counters["draw_calls"] = draws;
}
BENCHMARK(BM_RenderRunFrame1280x720)
    ->ArgNames({"msaa", "redraw"})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
