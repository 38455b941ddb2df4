// shapegate-render-demo: a hand-built scene (a zig-zag of road blocks, one gate of each shape,
// the figure with its shadow, a score label and a button) drawn by the real platform for a
// number of frames; then a screenshot and the renderer's frame statistics.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

// Counts the C++ heap allocations of each frame (the GL driver's own are not seen). Not with
// AddressSanitizer, which brings its own allocator.
std::atomic<long long> g_allocations{0};
#if !defined(__SANITIZE_ADDRESS__)

// Replaces the global allocator for the whole program, so the count takes in allocations from
// every thread that uses operator new. malloc(0) may return null, which would look like exhausted
// memory, so a request for zero bytes asks for one.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the form above, which does the counting, so an array is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
// Memory from the operators above comes from malloc, so each form of delete has to end in free.
// Changing one side means changing the other.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using namespace engine;

// `sized` records that --size was given, even if it repeats the default 720x1280; main then turns
// off fitting the window to the display.
struct Args {
  int frames = 60;
  std::string screenshot;
  int width = 720, height = 1280;
  bool sized = false;
  std::string font, boldFont;
};

// Each option takes its value from the next word by advancing i. An option that stands last
// without its value falls through to the final branch and is refused like an unknown one.
bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" && hasValue) {
      // atoi gives 0 for text that is no number, so the lower limit turns that, zero and negative
      // counts into a single frame.
      a.frames = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--screenshot" && hasValue) {
      a.screenshot = argv[++i];
    } else if (arg == "--font" && hasValue) {
      a.font = argv[++i];
    } else if (arg == "--bold-font" && hasValue) {
      a.boldFont = argv[++i];
    } else if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &a.width, &a.height) != 2 || a.width <= 0 || a.height <= 0) return false;
      a.sized = true;
    } else {
      return false;
    }
  }
  return true;
}

// Counts up like a score, so the label's text changes while the demo runs.
class ScoreTicker : public Component {
 public:
  Text* label = nullptr;
  void Update() override {
    // The counter advances only while a label is set, because && stops at a null pointer. The text
    // changes on every sixth update, to "1" on the 6th and "10" on the 60th, which leaves frames
    // in between whose text stays the same; main measures those separately.
    if (label && ++frames_ % 6 == 0) label->text = std::to_string(frames_ / 6);
  }

 private:
  int frames_ = 0;
};

// Breathes like a button inviting a tap: scales about its pivot.
class Pulse : public Component {
 public:
  void Update() override {
    // The step is per frame and not per second, so the phase depends on the frame count alone. The
    // scale stays between 0.94 and 1.06, and a full breath takes about 63 frames.
    t_ += 0.1f;
    const float s = 1.0f + 0.06f * std::sin(t_);
    gameObject().SetLocalScale(Vec3(s, s, 1.0f));
  }

 private:
  float t_ = 0.0f;
};

// Spins the figure's shapes slowly, so shading changes from frame to frame.
class Spinner : public Component {
 public:
  void Update() override {
    // Also a fixed step per frame: the default 60 frames turn the shape by 48 degrees, however
    // long they take.
    angle_ += 0.8f;
    gameObject().SetLocalEulerAngles(Vec3(0.0f, angle_, 0.0f));
  }

 private:
  float angle_ = 0.0f;
};

// Mesh and material are shared pointers, so many objects can use the same ones; the road's blocks
// all do. The position is local to `parent`, or to the world when there is none.
GameObject& Solid(World& world, const char* name, std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material,
                  Vec3 position, GameObject* parent = nullptr) {
  GameObject& o = world.CreateObject(name, parent);
  o.SetLocalPosition(position);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(std::move(material));
  return o;
}

// Adds the RectTransform that callers later fetch with GetComponent and dereference without a null
// test, so it must stay part of this function.
GameObject& UiNode(World& world, const char* name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                   Vec2 size) {
  GameObject& o = world.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchor = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.size = size;
  return o;
}

// Returns the new component so that a caller can set its alignment or, as for the score, keep its
// address.
Text& Label(GameObject& o, const std::string& text, float size, Color color, bool bold) {
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.bold = bold;
  return t;
}

void BuildScene(World& world) {
  // Road: depth and width stretches, each stretch's first block one cell further on.
  auto road = std::make_shared<Material>("Road", Color::Hex(0xF4B942), "roadColor");
  const auto block = MeshBuilder::BeveledBox(Vec3(1.0f), 0.07f);
  std::vector<Vec3> cells;
  int x = 0, z = 0;
  const int stretches[] = {5, 4, 6, 5, 5};
  // The inner loop runs to <=, so the stretches hold 6, 5, 7, 6 and 6 blocks, 30 in all. Even
  // stretches step along z and odd ones along x. Cell 5 is at z 5 and cell 6 at z 6, both with x
  // 0; from cell 7 on x grows, until cell 11 begins the third stretch at x 5.
  for (int s = 0; s < 5; ++s)
    for (int i = 0; i <= stretches[s]; ++i) {
      // Both coordinates are negated, so the road runs towards negative x and z, the way the
      // camera looks. A block is 1 high and centred at -1, which puts the road's surface at -0.5;
      // the heights of the gates, figure and shadow below rely on that.
      cells.emplace_back(static_cast<float>(-x), -1.0f, static_cast<float>(-z));
      (s % 2 == 0 ? z : x) += 1;
    }
  for (const Vec3& c : cells) Solid(world, "Cube", block, road, c);

  // One gate of each shape, facing along the road where it stands.
  const Vec2 panel(1.0f, 1.1f);
  struct GateAt {
    MeshBuilder::HoleShape shape;
    std::size_t cell;
    unsigned color;
    bool alongX;
  };
  // The indices point into `cells` and must change along with the stretches. Cell 9 lies in the
  // second stretch (cells 6 to 10), which runs along x, so its gate is turned; cells 3 and 14 lie
  // in stretches along z.
  const GateAt gates[] = {{MeshBuilder::HoleShape::Circle, 3, 0xE9546B, false},
                          {MeshBuilder::HoleShape::Triangle, 9, 0x4DC6A2, true},
                          {MeshBuilder::HoleShape::Rectangle, 14, 0x5B7CFA, false}};
  for (const GateAt& g : gates) {
    auto material = std::make_shared<Material>("Gate", Color::Hex(g.color));
    // The gate's centre is half a block plus half a panel above the block's centre: -1 + 0.5 +
    // 0.55 = 0.05. Its lower edge is then at -0.5, on the road's surface.
    auto& gate = Solid(world, "Gate", MeshBuilder::GatePanel(g.shape, panel, 0.14f, 0.62f), material,
                       cells[g.cell] + Vec3(0.0f, 0.5f + panel.y * 0.5f, 0.0f));
    if (g.alongX) gate.SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  }

  // The figure on the first block, its shadow just above the block's top.
  auto white = std::make_shared<Material>("Player", Color::Hex(0xFFFFFF));
  // The centre at -0.2 is the sphere's 0.3 above the road's surface at -0.5, so the figure rests
  // on the block.
  auto& figure = Solid(world, "Player", MeshBuilder::Sphere(0.3f, 32), white, Vec3(0.0f, -0.2f, 0.0f));
  (void)figure;
  auto shadow = std::make_shared<Material>("Shadow", Color(0.0f, 0.0f, 0.0f, 0.28f));
  shadow->unlit = true;
  // The disc is 0.005 above the surface; at exactly the same height the two would compete in the
  // depth test and flicker.
  Solid(world, "Shadow", MeshBuilder::Disc(0.34f, 32), shadow, Vec3(0.0f, -0.495f, 0.0f));
  // The other two shapes of the figure, beside the road, spinning.
  const Vec3 pads[2] = {{-2.5f, -1.0f, -1.5f}, {-4.5f, -1.0f, -3.5f}};
  auto padMaterial = std::make_shared<Material>("Pad", Color::Hex(0x8FA3C7));
  for (const Vec3& p : pads) Solid(world, "Pad", block, padMaterial, p);
  // The pad's centre at -1 plus 0.8 gives -0.2, the same height as the figure on the road.
  auto& tri = Solid(world, "Triangle", MeshBuilder::TriangularPrism(0.62f, 0.3f), white, pads[0] + Vec3(0, 0.8f, 0));
  tri.AddComponent<Spinner>();
  auto& box = Solid(world, "Box", MeshBuilder::RectPrism(Vec2(0.5f), 0.5f), white, pads[1] + Vec3(0, 0.8f, 0));
  box.AddComponent<Spinner>();

  // Orthographic camera looking down the road like an isometric view.
  GameObject& cam = world.CreateObject("Main Camera");
  const glm::quat yaw = glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(glm::radians(-35.264f), Vec3(1, 0, 0));
  // The pitch applies first, about the camera's own x axis, and the yaw then turns the result
  // about the vertical. In the opposite order the horizon would tilt.
  cam.SetLocalRotation(yaw * pitch);
  // These angles give a forward direction of about (-0.577, -0.577, -0.577), equally inclined to
  // the three axes, so cube edges along each axis appear equally long.
  const Vec3 forward = (yaw * pitch) * Vec3(0, 0, -1);
  // The point (-4.5, -1, -6.5) is the middle of the view, and the camera stands 30 units back from
  // it, near (12.8, 16.3, 10.8). With an orthographic view that distance does not change the size
  // of anything; it only has to keep the scene in front of the camera.
  cam.SetLocalPosition(Vec3(-4.5f, -1.0f, -6.5f) - forward * 30.0f);
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 6.0f;
  camera.backgroundColor = Color::Hex(0x23304A);

  // Interface.
  GameObject& canvasObject = world.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  GameObject& plate = UiNode(world, "ScorePlate", canvasObject, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -70}, {340, 180});
  auto& plateImage = plate.AddComponent<Image>();
  plateImage.color = Color(0, 0, 0, 0.28f);
  plateImage.shape = ImageShape::RoundedRect;
  plateImage.cornerRadius = 40;
  GameObject& score = UiNode(world, "Score", plate, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  score.GetComponent<RectTransform>()->stretch = true;
  auto& scoreText = Label(score, "0", 120, Color(1, 1, 1), true);
  // The ticker keeps a plain pointer to the text and does not own it. Both components sit on the
  // same object; removing the text alone would leave the pointer dangling.
  score.AddComponent<ScoreTicker>().label = &scoreText;

  GameObject& pause = UiNode(world, "Pause", canvasObject, {1.0f, 1.0f}, {1.0f, 1.0f}, {-50, -70}, {120, 120});
  auto& pauseImage = pause.AddComponent<Image>();
  pauseImage.color = Color(1, 1, 1, 0.9f);
  pauseImage.shape = ImageShape::Circle;
  GameObject& pauseLabel = UiNode(world, "PauseLabel", pause, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
  Label(pauseLabel, "II", 54, Color::Hex(0x23304A), true);

  GameObject& help = UiNode(world, "Help", canvasObject, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -280}, {860, 190});
  auto& helpPlate = help.AddComponent<Image>();
  helpPlate.color = Color(0.08f, 0.1f, 0.16f, 0.7f);
  helpPlate.shape = ImageShape::RoundedRect;
  helpPlate.cornerRadius = 30;
  help.AddComponent<CanvasGroup>().alpha = 0.95f;
  GameObject& helpLine = UiNode(world, "HelpText", help, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-60, -20});
  helpLine.GetComponent<RectTransform>()->stretch = true;
  Label(helpLine, "Tap to change the shape. Match the gate's opening to score!", 48, Color(1, 1, 1), false);

  GameObject& button = UiNode(world, "PlayButton", canvasObject, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 130}, {560, 150});
  auto& buttonImage = button.AddComponent<Image>();
  buttonImage.color = Color::Hex(0xFFD166);
  buttonImage.shape = ImageShape::RoundedRect;
  buttonImage.cornerRadius = 75;
  GameObject& buttonLabel = UiNode(world, "PlayLabel", button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  buttonLabel.GetComponent<RectTransform>()->stretch = true;
  Label(buttonLabel, "PLAY", 68, Color::Hex(0x23304A), true);
  // The label is a child of the button, so it grows and shrinks with it.
  button.AddComponent<Pulse>();

  GameObject& best = UiNode(world, "Best", canvasObject, {0.0f, 1.0f}, {0.0f, 1.0f}, {40, -60}, {300, 70});
  Label(best, "BEST 42", 44, Color(1, 1, 1, 0.85f), true).align = TextAlign::Left;
  GameObject& version = UiNode(world, "Version", canvasObject, {1.0f, 0.0f}, {1.0f, 0.0f}, {-30, 20}, {300, 50});
  Label(version, "v1.11.17", 30, Color(1, 1, 1, 0.6f), false).align = TextAlign::Right;

  // A picture, as a downloaded banner would be: a 2:1 gradient with a frame, fitted.
  auto picture = std::make_shared<Picture>();
  picture->width = 128;
  picture->height = 64;
  // Four bytes per pixel, row after row without padding, as the index computed in the loop
  // expects.
  picture->rgba.resize(128 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      std::uint8_t* p = &picture->rgba[static_cast<std::size_t>((y * 128 + x) * 4)];
      const bool frame = x < 4 || y < 4 || x >= 124 || y >= 60;
      // x + y is constant along a diagonal, so this gives slanting stripes, each 8 pixels wide
      // measured along a row.
      const bool stripe = ((x + y) / 8) % 2 == 0;
      // Inside the frame the channels stay within a byte: red reaches at most 60 + 123, green
      // falls no lower than 200 - 59, and blue no lower than 220 - 123, so the casts do not wrap.
      p[0] = frame ? 255 : static_cast<std::uint8_t>(60 + x);
      p[1] = frame ? 255 : static_cast<std::uint8_t>(stripe ? 200 - y : 120);
      p[2] = frame ? 255 : static_cast<std::uint8_t>(220 - x);
      p[3] = 255;
    }
  GameObject& banner = UiNode(world, "Banner", canvasObject, {0.0f, 0.0f}, {0.0f, 0.0f}, {40, 320}, {300, 260});
  auto& bannerImage = banner.AddComponent<Image>();
  bannerImage.sprite = picture;
  // The 2:1 picture does not have the proportions of its 300 by 260 box; fitted to the width it is
  // 150 high.
  bannerImage.preserveAspect = true;
  bannerImage.shape = ImageShape::RoundedRect;
  bannerImage.cornerRadius = 24;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) {
    std::fputs(
        "usage: shapegate-render-demo [--frames N] [--screenshot FILE.png] [--size WxH] [--font TTF] [--bold-font TTF]\n",
        stderr);
    return 2;
  }
  SdlPlatformOptions options;
  options.width = args.width;
  options.height = args.height;
  options.fitToDisplay = !args.sized;  // an asked-for size is what the screenshot gets
  options.title = "Shapegate render demo";
  if (!args.font.empty()) options.renderer.fontPath = args.font;
  if (!args.boldFont.empty()) options.renderer.boldFontPath = args.boldFont;
  // Declared before the engine, which is constructed with it, so it is destroyed after the engine.
  SdlPlatform platform(options);
  if (!platform.ok()) {
    std::fputs("render demo: no window with OpenGL 3.3 could be made\n", stderr);
    return 1;
  }
  Engine engine(platform, nullptr);
  BuildScene(engine.world());

  double sumMs = 0, maxMs = 0, sumBuild = 0, maxBuild = 0, maxQuietMs = 0;
  // minDraws starts above any real draw count so that the first frame replaces it.
  int minDraws = 1 << 30, maxDraws = 0, frames = 0, quietFrames = 0;
  long long maxAllocations = 0;
  int glErrors = 0;
  for (int i = 0; i < args.frames && !engine.quitRequested(); ++i) {
    // The difference of two readings covers RunFrame alone. In a build with AddressSanitizer the
    // counting operators are left out, and the difference is 0.
    const long long before = g_allocations.load();
    engine.RunFrame();
    const long long allocations = g_allocations.load() - before;
    const FrameStats& s = platform.lastFrameStats();
    if (i >= 2) {  // the first frames upload meshes and rasterise labels
      sumMs += s.renderCpuMs;
      maxMs = std::max(maxMs, s.renderCpuMs);
      sumBuild += s.buildCpuMs;
      maxBuild = std::max(maxBuild, s.buildCpuMs);
      ++frames;
      // Frames where the score label changed rasterise a new text: those allocate by design.
      if (s.textRenders == 0) {
        maxQuietMs = std::max(maxQuietMs, s.renderCpuMs);
        maxAllocations = std::max(maxAllocations, allocations);
        ++quietFrames;
      }
    }
    // Errors and draw calls are taken from every frame, including the first two that the timings
    // leave out.
    glErrors += s.glErrors;
    minDraws = std::min(minDraws, s.drawCalls);
    maxDraws = std::max(maxDraws, s.drawCalls);
  }
  const Vec2 size = platform.DisplaySize();
  std::printf("drawable %dx%d, %dx MSAA\n", static_cast<int>(size.x), static_cast<int>(size.y),
              platform.msaaSamples());
  // With --frames 1 or 2 no frame is timed, so the averages fall back to 0 instead of dividing by
  // zero. The default of 60 frames gives averages over 58.
  std::printf("render cpu ms: avg %.3f max %.3f over %d frames (own work avg %.3f max %.3f); draw calls %d..%d\n",
              frames ? sumMs / frames : 0.0, maxMs, frames, frames ? sumBuild / frames : 0.0, maxBuild, minDraws,
              maxDraws);
  std::printf("frames without new text: render cpu max %.3f ms, heap allocations max %lld, over %d frames; GL errors %d\n",
              maxQuietMs, maxAllocations, quietFrames, glErrors);
  // Saved after the loop, so its cost is in none of the figures. If saving fails the status is 1,
  // though the statistics are already printed.
  if (!args.screenshot.empty()) {
    if (!platform.SaveScreenshot(args.screenshot)) {
      std::fprintf(stderr, "render demo: screenshot not saved to %s\n", args.screenshot.c_str());
      return 1;
    }
    std::printf("screenshot %s\n", args.screenshot.c_str());
  }
  return 0;
}
