#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

class FontFace;
class World;
class Text;
class GameObject;
struct Mesh;
struct Picture;

// What the last drawn frame cost.
struct FrameStats {
  int drawCalls = 0;         // every glDraw* of the frame
  int meshDraws = 0;         // 3D objects drawn
  int uiDraws = 0;           // interface batches drawn
  int triangles = 0;         // 3D triangles submitted
  int textRenders = 0;       // labels rasterised this frame (text cache misses)
  int textsHeld = 0;         // rasterised labels kept for later frames (the text cache's size)
  int uiUploads = 0;         // interface vertex uploads (0 when the interface did not change)
  bool drawn = false;        // false: nothing on screen changed, the last frame stands
  int glErrors = 0;          // GL errors seen at the end of the frame (0 in a healthy frame)
  double renderCpuMs = 0.0;  // main-thread time spent recording the frame (swap excluded)
  double buildCpuMs = 0.0;   // of which our own work: walking the scene, sorting, batching (no GL)
  double swapMs = 0.0;       // the buffer swap after it (the driver finishing and waiting for the display)
  bool partial = false;      // drawn only where it differs from the frame before (GlRenderer::drawnRegion)
  int drawnPixels = 0;       // pixels of the window the frame was drawn over
};

// Part of the window in its pixels, counted from the bottom left (as GL counts them).
struct PixelRegion {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRegion&, const PixelRegion&) = default;
};

struct GlRendererOptions {
  // The typeface files the app hands over (regular, bold); empty: no text is drawn.
  std::string fontPath;
  std::string boldFontPath;
};

// Draws the world with OpenGL 3.3 core: the 3D scene through the main orthographic camera,
// flat-lit, then every canvas on top. Needs a current GL context for its whole life.
// Meshes and pictures are uploaded once, by id: a changed shape or picture is a new Mesh or
// Picture (with a new id), never an edit of one already drawn.
class GlRenderer {
 public:
  explicit GlRenderer(GlRendererOptions options = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Shaders compiled and buffers made; false means nothing will be drawn.
  bool ok() const { return ok_; }
  // Draws the frame into the back buffer; false when it would be the same as the last frame
  // drawn, which then stays on screen (nothing is drawn, nothing needs presenting).
  bool Render(World& world, Vec2 drawableSize);
  // The game sees a screen of this many pixels (a recorded run's) whatever the window's size:
  // it is drawn at that size and fitted into the window, bars on two sides. Zero: the window's.
  void SetLogicalSize(Vec2 size) { logicalSize_ = size; }
  // The next Render draws even if nothing changed (the window was exposed, or the back buffer
  // was drawn over).
  void Invalidate() { invalid_ = true; }
  // The window keeps what was drawn in its back buffer from one frame to the next and can show a
  // part of it (GlRenderer::drawnRegion): a frame that differs from the last in a small part
  // of the window (a block dropping in behind a still menu, a pulsing button) is drawn only
  // there, everything else staying as it was.
  void SetPartialRedraws(bool on) {
    partialRedraws_ = on;
    invalid_ = true;
  }
  // Where the last drawn frame was drawn: the whole window, or the part that changed.
  const PixelRegion& drawnRegion() const { return drawnRegion_; }
  // The frame about to be drawn was hurried (the renderer's warm-up waits for one that is not).
  void SetHurried(bool hurried) { hurried_ = hurried; }

  // The back buffer as RGBA rows, top row first (for screenshots).
  bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;
  const FrameStats& stats() const { return stats_; }

  // Direction towards the light in view space (upper left, in front of the scene), so the
  // three faces of a block that the camera sees always get three different shades.
  Vec3 lightFromView = Vec3(-0.45f, 0.8f, 0.5f);
  float ambient = 0.6f;
  float diffuse = 0.42f;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};  // of its vertices, for where it lands on screen
    std::weak_ptr<const Mesh> source;
    std::uint64_t lastUsed = 0;
  };
  struct Texture {
    unsigned id = 0;
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  struct SpriteTexture : Texture {
    std::weak_ptr<const Picture> source;
  };
  struct TextTexture : Texture {
    std::string text;
    int pixelSize = 0, wrapWidth = 0, align = 0;
    bool bold = false;
  };
  struct DrawItem {
    const GpuMesh* mesh;
    Mat4 model;
    Color color;
    bool unlit;
    float viewDepth;
    std::uint32_t order;  // scene order, breaks ties so the frame is deterministic
  };
  // What the whole frame is seen through; a frame equal to the last one is not drawn again.
  struct FrameView {
    int width = 0, height = 0;
    // Where in the window it goes: all of it, or the fitted part of a logical size.
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    Vec3 clear{0.0f}, backgroundTop{0.0f}, backgroundBottom{0.0f};
    float gradient = 0.0f;
    Mat4 viewProj{1.0f};
    Vec3 light{0.0f}, fade{0.0f};
    Vec2 lit{0.0f};
    friend bool operator==(const FrameView&, const FrameView&) = default;
  };
  struct UiVertex {
    float x, y;    // pixels
    float u, v;    // texture
    float lx, ly;  // pixels from the shape's centre
    float hw, hh;  // half size of the shape in pixels
    float radius;  // corner radius in pixels
    float shape;   // 0 rectangle, 1 rounded rectangle, 2 circle
    std::uint8_t rgba[4];
    friend bool operator==(const UiVertex&, const UiVertex&) = default;
  };
  struct UiBatch {
    unsigned texture;
    int textureMode;  // 0 none, 1 colour picture, 2 text coverage
    int first, count;
    friend bool operator==(const UiBatch&, const UiBatch&) = default;
  };

  // What a drawn thing covers on screen, in the view's pixels, under a key that is the same
  // only for the same thing drawn the same way (gl_renderer_damage.cpp).
  struct Footprint {
    std::uint64_t key;
    float x0, y0, x1, y1;
  };
  struct Box {
    float x0 = 0.0f, y0 = 0.0f, x1 = -1.0f, y1 = -1.0f;  // empty until something is added
    bool empty() const { return x1 < x0 || y1 < y0; }
    void Add(float ax0, float ay0, float ax1, float ay1);
  };
  void SceneFootprints(const FrameView& view, std::vector<Footprint>& out) const;
  // Where this frame differs from the last one drawn, in the view's pixels; false when it cannot
  // be told (the whole frame is drawn).
  bool ChangedBox(Box& box);
  // The part of the window to draw, or false for all of it.
  bool PartialRegion(const FrameView& view, PixelRegion& region);

  bool CompileShaders();
  bool LinkScenePrograms();
  // Draws a speck in the next group of pipeline states the game uses, cleared at once, so the
  // driver builds its shader variants now rather than in the middle of a run (a few
  // milliseconds; gl_renderer_warm_up.cpp). False when there was nothing left to do.
  bool WarmUpStep();
  void WarmUpMeshes();
  void WarmUpInterface();
  void BuildScene(World& world, FrameView& view);
  void BuildCanvases(World& world, Vec2 display);
  static bool SameItems(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b);
  void DrawItems(const std::vector<DrawItem>& items, const FrameView& view, bool blended);
  void DrawBackground(const FrameView& view);
  void DrawUiElement(const UiNode& node);
  void PushQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, float radius, int shape, unsigned texture,
                int textureMode);
  void FlushUi(Vec2 display);
  const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
  const Texture* SpriteFor(const std::shared_ptr<const Picture>& picture);
  const Texture* TextFor(const std::string& text, int pixelSize, int wrapWidth, int align, bool bold);
  // The size a label grown to `want` pixels is drawn at: the largest down to `least` at which it
  // fits its box (measured once for each text, size and box).
  int FittedPixels(const Text& label, int want, int least, int wrapWidth, int boxWidth, int boxHeight);
  void SweepCaches();

  GlRendererOptions options_;
  bool ok_ = false;
  FrameStats stats_;
  std::uint64_t frame_ = 0;
  int warmUpStep_ = 0;
  bool warmingUp_ = true;
  Vec2 logicalSize_{0.0f};
  bool hurried_ = false;

  bool sceneProgramsLinked_ = false;
  bool compilerToRelease_ = false;  // every program is made: let the compiler go next frame
  unsigned meshProgram_ = 0;
  int uMvp_ = -1, uNormal_ = -1, uColor_ = -1, uLight_ = -1, uLit_ = -1;
  int uModelY_ = -1, uBgTop_ = -1, uBgBottom_ = -1, uFade_ = -1, uAlpha_ = -1;
  unsigned backgroundProgram_ = 0, emptyVao_ = 0;
  int uBackTop_ = -1, uBackBottom_ = -1;
  unsigned uiProgram_ = 0, uiVao_ = 0, uiVbo_ = 0;
  int uScreen_ = -1, uTexMode_ = -1, uTex_ = -1;
  std::size_t uiVboCapacity_ = 0;

  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::uint64_t, SpriteTexture> sprites_;
  std::unordered_map<std::uint64_t, TextTexture> texts_;
  std::vector<DrawItem> opaque_, transparent_;
  std::vector<UiVertex> uiVertices_;
  std::vector<UiBatch> uiBatches_;
  // The frame last drawn, to tell whether this one differs.
  bool invalid_ = true, sceneVisible_ = false;
  int uploads_ = 0;  // meshes, pictures and labels sent to the driver while building this frame
  FrameView lastView_;
  std::vector<DrawItem> lastOpaque_, lastTransparent_;
  std::vector<UiVertex> uploadedUi_;
  std::vector<UiBatch> lastUiBatches_;
  UiLayout uiLayout_;
  bool partialRedraws_ = false;
  PixelRegion drawnRegion_;
  std::vector<Footprint> sceneNow_, sceneDrawn_;  // sorted by key
  std::vector<std::uint8_t> scratch_;
  std::string lines_;  // a label's text broken into lines, reused

  std::unique_ptr<FontFace> font_, boldFont_;
  // The face a label is drawn with: its own weight, or the other when only that one opened.
  FontFace* FaceFor(bool bold) const;
  // The size each grown label was fitted to (see FittedPixels), by its text, sizes and box.
  std::unordered_map<std::uint64_t, int> fitted_;
};

}  // namespace engine
