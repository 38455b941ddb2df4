#include "engine/platform/sdl/gl_renderer.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/sdl/font_face.hpp"
#include "engine/platform/sdl/gl_api.hpp"
#include "engine/platform/sdl/text_measure.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {
namespace {

// Cache bounds: the road keeps a handful of meshes, menus a few dozen labels; a label that
// changes every point must not pile up textures.
constexpr std::size_t kMaxTexts = 256;
constexpr std::size_t kMaxSprites = 64;
constexpr std::size_t kMaxMeshes = 1024;
constexpr std::uint64_t kSweepEveryFrames = 120;
// A label not drawn for this many frames (a minute at 100 frames a second) is let go: a run's
// scores, a screen's texts in a language no longer chosen. Without it the cache filled up to
// kMaxTexts over an hour of play with texts never shown again.
constexpr std::uint64_t kTextIdleFrames = 6000;
constexpr int kMaxFontPixels = 512;

double MsSince(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Flat faces and an orthographic view: the light, the background behind a vertex and its
// height are worked out per vertex and interpolated, which gives the same picture as doing it
// per pixel at a fraction of the cost on a software rasteriser.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
uniform vec4 uModelY;  // the model matrix's row giving world height
uniform vec4 uColor;
uniform vec3 uLight;   // towards the light, world space
uniform vec2 uLit;     // ambient, diffuse; (1, 0) for unlit surfaces
uniform vec3 uBgTop, uBgBottom;  // the background at the top and bottom of the view
out vec3 vColor;
out vec3 vBackground;
out float vWorldY;
void main() {
  gl_Position = uMvp * vec4(aPosition, 1.0);
  float light = uLit.x + uLit.y * max(dot(normalize(uNormal * aNormal), uLight), 0.0);
  vColor = min(uColor.rgb * light, vec3(1.0));
  // Not clamped: a vertex below the view extrapolates, so the pixels in view get their exact shade.
  vBackground = mix(uBgBottom, uBgTop, gl_Position.y * 0.5 + 0.5);
  vWorldY = dot(uModelY, vec4(aPosition, 1.0));
}
)";

const char* kMeshFragment = R"(in vec3 vColor;
in vec3 vBackground;
in float vWorldY;
uniform float uAlpha;
uniform vec3 uFade;  // world heights where the fade starts and ends; 1 when on for this draw
out vec4 fragColor;
void main() {
  vec3 c = vColor;
  if (uFade.z > 0.5) c = mix(c, vBackground, smoothstep(uFade.x, uFade.y, vWorldY));
  fragColor = vec4(c, uAlpha);
}
)";

// The background: one triangle over the whole view, lighter at the top, drawn at the far plane
// after the opaque scene so only the pixels nothing covers are shaded.
const char* kBackgroundVertex = R"(uniform vec3 uBgTop, uBgBottom;
out vec3 vColor;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vColor = mix(uBgBottom, uBgTop, p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* kBackgroundFragment = R"(in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* kUiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec2 aShape;
layout(location = 5) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec2 vShape;
out vec4 vColor;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vHalf = aHalf;
  vShape = aShape;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Rounded rectangles and circles are signed distances in pixels, one pixel of soft edge.
const char* kUiFragment = R"(in vec2 vUv;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec2 vShape;
in vec4 vColor;
uniform int uTexMode;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  // One fetch for both modes: a software rasteriser builds the sampling code once per fetch
  // in the source, so a second one doubled the time to compile the program's first draw.
  if (uTexMode != 0) {
    vec4 t = texture(uTex, vUv);
    if (uTexMode == 1) c *= t;
    else c.a *= t.r;
  }
  int shape = int(vShape.y + 0.5);
  if (shape == 1) {
    float r = min(vShape.x, min(vHalf.x, vHalf.y));
    vec2 q = abs(vLocal) - (vHalf - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  } else if (shape == 2) {
    float d = length(vLocal) - min(vHalf.x, vHalf.y);
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

unsigned Compile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  const char* parts[] = {gl_api::kShaderPreamble, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint okay = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &okay);
  if (!okay) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error(std::string("GL shader does not compile: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

unsigned Link(const char* vertex, const char* fragment) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertex);
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint okay = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &okay);
  if (!okay) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(std::string("GL program does not link: ") + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

std::uint64_t TextKey(const std::string& text, int pixelSize, int wrapWidth, int align, bool bold) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](std::uint64_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (unsigned char ch : text) mix(ch);
  for (std::uint64_t v : {static_cast<std::uint64_t>(pixelSize), static_cast<std::uint64_t>(wrapWidth),
                          static_cast<std::uint64_t>(align), static_cast<std::uint64_t>(bold)})
    for (int shift = 0; shift < 32; shift += 8) mix((v >> shift) & 0xFF);
  return h;
}

// Level 0 from `rgba`, then each half-size level averaged from the one before (2x2 boxes; an
// odd last row or column is counted with its neighbour).
void UploadWithMipmaps(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& scratch) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  std::vector<std::uint8_t> level;
  const std::uint8_t* from = rgba;
  for (int i = 1, w = width, h = height; w > 1 || h > 1; ++i) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    scratch.resize(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        auto texel = [](auto* pixels, int rowWidth, int px, int py) {
          return pixels +
                 (static_cast<std::size_t>(py) * static_cast<std::size_t>(rowWidth) + static_cast<std::size_t>(px)) * 4;
        };
        const std::uint8_t *a = texel(from, w, x0, y0), *b = texel(from, w, x1, y0);
        const std::uint8_t *c = texel(from, w, x0, y1), *d = texel(from, w, x1, y1);
        std::uint8_t* out = texel(scratch.data(), nw, x, y);
        for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
      }
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
    level.swap(scratch);
    from = level.data();
    w = nw;
    h = nh;
  }
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Drops the least recently used entry that this frame does not draw, once the map is full.
template <class Map, class Release>
void EvictOldest(Map& map, std::size_t bound, std::uint64_t frame, Release release) {
  while (map.size() >= bound) {
    auto oldest = map.end();
    for (auto it = map.begin(); it != map.end(); ++it)
      if (it->second.lastUsed < frame && (oldest == map.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == map.end()) return;  // all of them are on screen now: let it grow until the next frame
    release(oldest->second);
    map.erase(oldest);
  }
}

}  // namespace

GlRenderer::GlRenderer(GlRendererOptions options) : options_(std::move(options)) {
  ok_ = CompileShaders();
  if (!ok_) return;

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, lx)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, hw)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, radius)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
  glBindVertexArray(0);

  for (auto* items : {&opaque_, &lastOpaque_}) items->reserve(256);
  for (auto* items : {&transparent_, &lastTransparent_}) items->reserve(64);
  for (auto* vertices : {&uiVertices_, &uploadedUi_}) vertices->reserve(6 * 512);
  for (auto* batches : {&uiBatches_, &lastUiBatches_}) batches->reserve(128);
  for (auto* footprints : {&sceneNow_, &sceneDrawn_}) footprints->reserve(320);
  meshes_.reserve(64);
  texts_.reserve(kMaxTexts + 1);
  sprites_.reserve(kMaxSprites + 1);

  // Text is optional: without a font the game runs, labels stay empty.
  std::string why;
  font_ = FontFace::Open(options_.fontPath, 32, &why);
  if (!font_) Log::Warning("Regular font: " + why);
  boldFont_ = FontFace::Open(options_.boldFontPath, 32, &why);
  if (!boldFont_) Log::Warning("Bold font: " + why);
  if (!font_ && boldFont_) Log::Warning("Regular font missing, using the bold one: " + options_.fontPath);
  if (!boldFont_ && font_) Log::Warning("Bold font missing, using the regular one: " + options_.boldFontPath);
  if (!font_ && !boldFont_) Log::Warning("No font could be opened (" + options_.fontPath + "); text is not drawn");
}

FontFace* GlRenderer::FaceFor(bool bold) const {
  if (bold) return boldFont_ ? boldFont_.get() : font_.get();
  return font_ ? font_.get() : boldFont_.get();
}

GlRenderer::~GlRenderer() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : sprites_) glDeleteTextures(1, &t.id);
  for (auto& [id, t] : texts_)
    if (t.id) glDeleteTextures(1, &t.id);
  if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
  if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (meshProgram_) glDeleteProgram(meshProgram_);
  if (uiProgram_) glDeleteProgram(uiProgram_);
  if (backgroundProgram_) glDeleteProgram(backgroundProgram_);
}

bool GlRenderer::CompileShaders() {
  uiProgram_ = Link(kUiVertex, kUiFragment);
  if (!uiProgram_) return false;
  uScreen_ = glGetUniformLocation(uiProgram_, "uScreen");
  uTexMode_ = glGetUniformLocation(uiProgram_, "uTexMode");
  uTex_ = glGetUniformLocation(uiProgram_, "uTex");
  return true;
}

// The loading picture is all interface: the 3D scene's programs are linked when a frame or the
// warm-up first needs them, not before the first frame.
bool GlRenderer::LinkScenePrograms() {
  if (sceneProgramsLinked_) return meshProgram_ && backgroundProgram_;
  sceneProgramsLinked_ = true;
  meshProgram_ = Link(kMeshVertex, kMeshFragment);
  backgroundProgram_ = Link(kBackgroundVertex, kBackgroundFragment);
  if (!meshProgram_ || !backgroundProgram_) {
    Log::Error("The GL renderer's 3D programs could not be made; the scene is not drawn");
    ok_ = false;
    return false;
  }
  uBackTop_ = glGetUniformLocation(backgroundProgram_, "uBgTop");
  uBackBottom_ = glGetUniformLocation(backgroundProgram_, "uBgBottom");
  uModelY_ = glGetUniformLocation(meshProgram_, "uModelY");
  uBgTop_ = glGetUniformLocation(meshProgram_, "uBgTop");
  uBgBottom_ = glGetUniformLocation(meshProgram_, "uBgBottom");
  uFade_ = glGetUniformLocation(meshProgram_, "uFade");
  uAlpha_ = glGetUniformLocation(meshProgram_, "uAlpha");
  uMvp_ = glGetUniformLocation(meshProgram_, "uMvp");
  uNormal_ = glGetUniformLocation(meshProgram_, "uNormal");
  uColor_ = glGetUniformLocation(meshProgram_, "uColor");
  uLight_ = glGetUniformLocation(meshProgram_, "uLight");
  uLit_ = glGetUniformLocation(meshProgram_, "uLit");
  // Every program the game draws with is made now: the driver may let go of its shader
  // compiler's tables (Mesa keeps the GLSL built-ins, several megabytes, until asked), and makes
  // them again should a program ever be compiled later. Letting go takes a few milliseconds of
  // freeing: on the next frame, not before this one is shown.
  compilerToRelease_ = !gl_api::kEs;
  return true;
}

bool GlRenderer::Render(World& world, Vec2 drawableSize) {
  const Uint64 started = SDL_GetPerformanceCounter();
  ++frame_;
  stats_ = FrameStats{};
  if (!ok_) return false;
  if (compilerToRelease_) {
    glReleaseShaderCompiler();
    compilerToRelease_ = false;
#if defined(__GLIBC__)
    malloc_trim(0);  // the freed tables lie among live blocks: the heap keeps their pages unless asked
#endif
  }
  // After the first frame is on screen, before any run frame: a step a frame, not while the game
  // hurries (the loading).
  if (frame_ >= 2 && !hurried_) WarmUpStep();

  const Uint64 buildStarted = SDL_GetPerformanceCounter();
  uploads_ = 0;
  FrameView view;
  view.width = std::max(1, static_cast<int>(drawableSize.x));
  view.height = std::max(1, static_cast<int>(drawableSize.y));
  view.viewportWidth = view.width;
  view.viewportHeight = view.height;
  if (logicalSize_.x >= 1.0f && logicalSize_.y >= 1.0f) {
    const float fit = std::min(drawableSize.x / logicalSize_.x, drawableSize.y / logicalSize_.y);
    view.viewportWidth = std::max(1, static_cast<int>(std::lround(logicalSize_.x * fit)));
    view.viewportHeight = std::max(1, static_cast<int>(std::lround(logicalSize_.y * fit)));
    view.viewportX = (view.width - view.viewportWidth) / 2;
    view.viewportY = (view.height - view.viewportHeight) / 2;
    view.width = static_cast<int>(logicalSize_.x);
    view.height = static_cast<int>(logicalSize_.y);
  }
  const Camera* camera = Camera::main();
  const Color bg = camera ? camera->backgroundColor : Color(0, 0, 0, 1);
  view.clear = Vec3(bg.r, bg.g, bg.b);
  view.gradient = camera ? std::clamp(camera->backgroundGradient, 0.0f, 1.0f) : 0.0f;
  view.backgroundTop = glm::mix(view.clear, Vec3(1.0f), view.gradient);
  view.backgroundBottom = glm::mix(view.clear, Vec3(0.0f), view.gradient);
  BuildScene(world, view);
  BuildCanvases(world, Vec2(static_cast<float>(view.width), static_cast<float>(view.height)));

  stats_.buildCpuMs = MsSince(buildStarted);

  // A still screen (a menu nobody touches) is not drawn again: the last frame shown is it.
  const bool same = !invalid_ && uploads_ == 0 && view == lastView_ && SameItems(opaque_, lastOpaque_) &&
                    SameItems(transparent_, lastTransparent_) && uiBatches_ == lastUiBatches_ &&
                    uiVertices_ == uploadedUi_;
  if (frame_ % kSweepEveryFrames == 0) SweepCaches();
  stats_.textsHeld = static_cast<int>(texts_.size());
  if (same) {
    stats_.renderCpuMs = MsSince(started);
    return false;
  }
  PixelRegion region;
  const bool partial = PartialRegion(view, region);
  if (partial && (region.width <= 0 || region.height <= 0)) {
    // Nothing on screen differs (what changed is hidden or off screen): the last frame stands,
    // and stays what the next one is compared with.
    stats_.renderCpuMs = MsSince(started);
    return false;
  }
  const bool sceneDrawn = (sceneVisible_ && (!opaque_.empty() || !transparent_.empty())) || view.gradient > 0.0f;
  if (sceneDrawn && !LinkScenePrograms()) return false;
  invalid_ = false;
  sceneDrawn_.swap(sceneNow_);
  lastView_ = view;
  lastOpaque_ = opaque_;  // capacity is kept, so this copies without allocating once warm
  lastTransparent_ = transparent_;
  lastUiBatches_ = uiBatches_;

  glDepthMask(GL_TRUE);
  drawnRegion_ =
      partial ? region : PixelRegion{0, 0, static_cast<int>(drawableSize.x), static_cast<int>(drawableSize.y)};
  stats_.partial = partial;
  stats_.drawnPixels = partial ? region.width * region.height : view.viewportWidth * view.viewportHeight;
  if (partial) {
    // Everything is drawn as in a full frame; only the pixels inside the region are touched.
    glEnable(GL_SCISSOR_TEST);
    glScissor(region.x, region.y, region.width, region.height);
  } else if (view.viewportWidth != view.width || view.viewportHeight != view.height) {
    // The bars beside a fitted logical screen.
    glViewport(0, 0, static_cast<int>(drawableSize.x), static_cast<int>(drawableSize.y));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glViewport(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
  if (view.gradient > 0.0f) {
    glClear(GL_DEPTH_BUFFER_BIT);  // every pixel gets the scene or the background
  } else {
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (sceneVisible_) DrawItems(opaque_, view, false);
  if (view.gradient > 0.0f) DrawBackground(view);
  if (sceneVisible_ && !transparent_.empty()) DrawItems(transparent_, view, true);
  FlushUi(Vec2(static_cast<float>(view.width), static_cast<float>(view.height)));
  if (partial) glDisable(GL_SCISSOR_TEST);

  // In a browser glGetError waits for the GPU process to catch up: not once a frame there.
  if (!gl_api::kEs)
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) ++stats_.glErrors;
  stats_.drawn = true;
  stats_.renderCpuMs = MsSince(started);
  return true;
}

bool GlRenderer::SameItems(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DrawItem& x, const DrawItem& y) {
    return x.mesh == y.mesh && x.model == y.model && x.color == y.color && x.unlit == y.unlit;
  });
}

const GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  if (auto it = meshes_.find(mesh->id); it != meshes_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  if (mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
  EvictOldest(meshes_, kMaxMeshes, frame_, [](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  });
  ++uploads_;
  GpuMesh gpu;
  gpu.source = mesh;
  gpu.lastUsed = frame_;
  gpu.indexCount = static_cast<int>(mesh->indices.size());
  gpu.boundsMin = gpu.boundsMax = mesh->vertices.front().position;
  for (const Vertex& v : mesh->vertices) {
    gpu.boundsMin = glm::min(gpu.boundsMin, v.position);
    gpu.boundsMax = glm::max(gpu.boundsMax, v.position);
  }
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ibo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glBindVertexArray(0);
  return &meshes_.emplace(mesh->id, gpu).first->second;
}

void GlRenderer::DrawBackground(const FrameView& view) {
  glUseProgram(backgroundProgram_);
  glUniform3fv(uBackTop_, 1, glm::value_ptr(view.backgroundTop));
  glUniform3fv(uBackBottom_, 1, glm::value_ptr(view.backgroundBottom));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);  // the triangle comes from gl_VertexID, no attributes
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

void GlRenderer::BuildScene(World& world, FrameView& view) {
  opaque_.clear();
  transparent_.clear();
  const Camera* camera = Camera::main();
  sceneVisible_ = camera && camera->isActiveAndEnabled();
  if (!sceneVisible_) return;

  const Mat4 cameraWorld = camera->gameObject().localToWorld();
  const Mat4 cameraView = glm::inverse(cameraWorld);
  const float halfH = std::max(camera->ViewSize(), 1e-4f);
  const float halfW = halfH * static_cast<float>(view.width) / static_cast<float>(view.height);
  view.viewProj = glm::ortho(-halfW, halfW, -halfH, halfH, camera->nearClip, camera->farClip) * cameraView;
  view.light = glm::normalize(glm::mat3(cameraWorld) * glm::normalize(lightFromView));
  view.fade = Vec3(camera->fadeStartY, camera->fadeEndY, camera->fadeEndY < camera->fadeStartY ? 1.0f : 0.0f);
  view.lit = Vec2(ambient, diffuse);

  std::uint32_t order = 0;
  for (const auto& owned : world.objects()) {
    const GameObject& object = *owned;
    // Most objects (the interface's) draw no mesh: that is one bit test, not a type check.
    if (!object.HasKind(kKindMeshRenderer) || object.destroyed() || !object.activeInHierarchy()) continue;
    for (const auto& component : object.components()) {
      if (!(component->KindBits() & kKindMeshRenderer)) continue;
      auto* renderer = static_cast<MeshRenderer*>(component.get());
      if (!renderer->isActiveAndEnabled() || !renderer->mesh || !renderer->sharedMaterial) continue;
      const GpuMesh* gpu = MeshFor(renderer->mesh);
      if (!gpu) continue;
      const Material& material = *renderer->sharedMaterial;
      DrawItem item{gpu, object.localToWorld(), material.color(), material.unlit, 0.0f, order++};
      item.viewDepth = (cameraView * item.model[3]).z;
      (item.color.a < 1.0f ? transparent_ : opaque_).push_back(item);
    }
  }
  // Opaque: grouped by mesh to save binds, near to far within a mesh, so the pixels a nearer
  // block hides fail the depth test before they are shaded. Transparent: far to near.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.viewDepth != b.viewDepth ? a.viewDepth > b.viewDepth : a.order < b.order;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.viewDepth != b.viewDepth ? a.viewDepth < b.viewDepth : a.order < b.order;
  });
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, const FrameView& view, bool blended) {
  glUseProgram(meshProgram_);
  glUniform3fv(uLight_, 1, glm::value_ptr(view.light));
  glUniform3fv(uBgTop_, 1, glm::value_ptr(view.backgroundTop));
  glUniform3fv(uBgBottom_, 1, glm::value_ptr(view.backgroundBottom));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
  }
  bool mirrored = false;
  const GpuMesh* bound = nullptr;
  for (const DrawItem& item : items) {
    const glm::mat3 linear(item.model);
    const float det = glm::determinant(linear);
    if (std::fabs(det) < 1e-12f || item.color.a <= 0.0f) continue;  // scaled to nothing, or invisible
    if ((det < 0.0f) != mirrored) {
      mirrored = det < 0.0f;
      glFrontFace(mirrored ? GL_CW : GL_CCW);
    }
    if (item.mesh != bound) {
      bound = item.mesh;
      glBindVertexArray(bound->vao);
    }
    const Mat4 mvp = view.viewProj * item.model;
    const glm::mat3 normal = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(uModelY_, item.model[0][1], item.model[1][1], item.model[2][1], item.model[3][1]);
    glUniform4f(uColor_, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1f(uAlpha_, item.color.a);
    // Unlit surfaces (the shadow) keep their colour and do not melt into the background.
    const Vec2 lit = item.unlit ? Vec2(1.0f, 0.0f) : view.lit;
    glUniform2f(uLit_, lit.x, lit.y);
    glUniform3f(uFade_, view.fade.x, view.fade.y, item.unlit ? 0.0f : view.fade.z);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshDraws;
    stats_.triangles += item.mesh->indexCount / 3;
  }
  if (blended) glDepthMask(GL_TRUE);
  if (mirrored) glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void GlRenderer::BuildCanvases(World& world, Vec2 display) {
  uiVertices_.clear();
  uiBatches_.clear();
  // The same walk the focus service hit-tests with, so what is drawn is what is pressed.
  uiLayout_.ForEachShown(world, display, [this](const UiNode& node) { DrawUiElement(node); });
}

void GlRenderer::DrawUiElement(const UiNode& node) {
  const GameObject& object = *node.object;
  const UiRect& rect = node.rect;
  const UiXf& xf = node.xf;
  const float alpha = node.alpha;
  const float canvasScale = node.canvasScale;
  const Vec2 lo = node.pixels.min, hi = node.pixels.max();
  if (const Image* image = object.GetComponent<Image>(); image && image->isActiveAndEnabled()) {
    Color c = image->color;
    c.a *= alpha;
    const Texture* texture = image->sprite ? SpriteFor(image->sprite) : nullptr;
    Vec2 p0 = lo, p1 = hi;
    if (texture && image->preserveAspect && texture->height > 0 && hi.y > lo.y) {
      const float pictureAspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
      const Vec2 box = hi - lo;
      const Vec2 fit =
          box.x / box.y > pictureAspect ? Vec2(box.y * pictureAspect, box.y) : Vec2(box.x, box.x / pictureAspect);
      p0 = (lo + hi - fit) * 0.5f;
      p1 = p0 + fit;
    }
    const int shape = image->shape == ImageShape::RoundedRect ? 1 : image->shape == ImageShape::Circle ? 2 : 0;
    const float radius = image->cornerRadius * std::min(std::fabs(xf.scale.x), std::fabs(xf.scale.y));
    if (c.a > 0.0f)
      PushQuad(p0, p1, Vec2(0, 1), Vec2(1, 0), c, radius, shape, texture ? texture->id : 0u, texture ? 1 : 0);
  }
  if (const Text* label = object.GetComponent<Text>(); label && label->isActiveAndEnabled() && !label->text.empty()) {
    // Rasterised at its size on screen, so it is sharp at any density; the object's own
    // scale stretches the quad instead, so a popping label is not rasterised every frame.
    int pixelSize = std::clamp(static_cast<int>(std::lround(label->ShownFontSize() * canvasScale)), 1, kMaxFontPixels);
    const int wrapWidth = label->wrap ? std::max(1, static_cast<int>(std::lround(rect.size.x * canvasScale))) : 0;
    // Grown by the player's text size: as far as its box holds it, never below its size as made.
    const int madePixels = std::clamp(static_cast<int>(std::lround(label->fontSize * canvasScale)), 1, kMaxFontPixels);
    if (pixelSize > madePixels)
      pixelSize = FittedPixels(*label, pixelSize, madePixels, wrapWidth,
                               static_cast<int>(std::lround(rect.size.x * canvasScale)),
                               static_cast<int>(std::lround(rect.size.y * canvasScale)));
    const int align = static_cast<int>(label->align == TextAlign::Left    ? LineAlign::Left
                                       : label->align == TextAlign::Right ? LineAlign::Right
                                                                          : LineAlign::Center);
    const Texture* texture = TextFor(label->text, pixelSize, wrapWidth, align, label->bold);
    Color c = label->color;
    c.a *= alpha;
    if (texture && texture->id && c.a > 0.0f) {
      const Vec2 box = Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)) / canvasScale;
      const float x = label->align == TextAlign::Left    ? rect.min.x
                      : label->align == TextAlign::Right ? rect.min.x + rect.size.x - box.x
                                                         : rect.min.x + (rect.size.x - box.x) * 0.5f;
      const Vec2 at(x, rect.min.y + (rect.size.y - box.y) * 0.5f);
      Vec2 t0 = xf.Apply(at), t1 = xf.Apply(at + box);
      if (std::fabs(xf.scale.x - canvasScale) < 1e-4f && std::fabs(xf.scale.y - canvasScale) < 1e-4f) {
        // Unscaled: one texel per pixel.
        t0 = glm::round(t0);
        t1 = t0 + Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height));
      }
      PushQuad(glm::min(t0, t1), glm::max(t0, t1), Vec2(0, 1), Vec2(1, 0), c, 0.0f, 0, texture->id, 2);
    }
  }
}

void GlRenderer::PushQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, float radius, int shape, unsigned texture,
                          int textureMode) {
  if (p1.x - p0.x <= 0.0f || p1.y - p0.y <= 0.0f) return;
  if (uiBatches_.empty() || uiBatches_.back().texture != texture || uiBatches_.back().textureMode != textureMode)
    uiBatches_.push_back({texture, textureMode, static_cast<int>(uiVertices_.size()), 0});
  const Vec2 centre = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
  if (shape != 0) {
    // A rounded shape's soft edge reaches half a pixel beyond it: the quad grows by a pixel on
    // each side (the shape keeps its size), so circles and pills are not cut flat where they
    // meet the quad's edges. The picture's coordinates run on at the same rate.
    const Vec2 duv = (uv1 - uv0) / (p1 - p0);
    p0 -= Vec2(1.0f);
    p1 += Vec2(1.0f);
    uv0 -= duv;
    uv1 += duv;
  }
  const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  auto vertex = [&](float x, float y, float u, float v) {
    UiVertex out{x, y, u, v, x - centre.x, y - centre.y, half.x, half.y, radius, static_cast<float>(shape), {}};
    std::copy(rgba, rgba + 4, out.rgba);
    uiVertices_.push_back(out);
  };
  vertex(p0.x, p0.y, uv0.x, uv0.y);
  vertex(p1.x, p0.y, uv1.x, uv0.y);
  vertex(p1.x, p1.y, uv1.x, uv1.y);
  vertex(p0.x, p0.y, uv0.x, uv0.y);
  vertex(p1.x, p1.y, uv1.x, uv1.y);
  vertex(p0.x, p1.y, uv0.x, uv1.y);
  uiBatches_.back().count += 6;
}

void GlRenderer::FlushUi(Vec2 display) {
  if (uiVertices_.empty()) {
    uploadedUi_.clear();
    return;
  }
  glUseProgram(uiProgram_);
  glUniform2f(uScreen_, display.x, display.y);
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Straight alpha; the frame's own alpha stays opaque, so screenshots are too.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // Uploaded only when the interface changed: most frames it is the same as the last.
  if (uiVertices_ != uploadedUi_) {
    const std::size_t bytes = uiVertices_.size() * sizeof(UiVertex);
    if (bytes > uiVboCapacity_) uiVboCapacity_ = std::max(bytes, uiVboCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboCapacity_), nullptr, GL_DYNAMIC_DRAW);  // orphan
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uiVertices_.data());
    uploadedUi_ = uiVertices_;
    ++stats_.uiUploads;
  }
  int mode = -1;
  unsigned bound = 0;
  for (const UiBatch& batch : uiBatches_) {
    if (batch.textureMode != mode) {
      mode = batch.textureMode;
      glUniform1i(uTexMode_, mode);
    }
    if (batch.texture && batch.texture != bound) {
      bound = batch.texture;
      glBindTexture(GL_TEXTURE_2D, bound);
    }
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++stats_.drawCalls;
    ++stats_.uiDraws;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

const GlRenderer::Texture* GlRenderer::SpriteFor(const std::shared_ptr<const Picture>& picture) {
  if (auto it = sprites_.find(picture->id); it != sprites_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  const auto w = static_cast<std::size_t>(std::max(picture->width, 0));
  const auto h = static_cast<std::size_t>(std::max(picture->height, 0));
  if (w == 0 || h == 0 || picture->rgba.size() < w * h * 4) return nullptr;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (static_cast<GLint>(std::max(w, h)) > maxSize) return nullptr;
  EvictOldest(sprites_, kMaxSprites, frame_, [](SpriteTexture& t) { glDeleteTextures(1, &t.id); });
  ++uploads_;
  SpriteTexture tex;
  tex.width = picture->width;
  tex.height = picture->height;
  tex.lastUsed = frame_;
  tex.source = picture;
  glGenTextures(1, &tex.id);
  glBindTexture(GL_TEXTURE_2D, tex.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Banners are shown much smaller than they are drawn: mipmaps keep them smooth. Made here
  // rather than by glGenerateMipmap, which on a software rasteriser compiles shaders for it
  // and costs tens of milliseconds on the very first frame.
  UploadWithMipmaps(picture->rgba.data(), picture->width, picture->height, scratch_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return &sprites_.emplace(picture->id, tex).first->second;
}

int GlRenderer::FittedPixels(const Text& label, int want, int least, int wrapWidth, int boxWidth, int boxHeight) {
  std::uint64_t key = TextKey(label.text, want, wrapWidth, least, label.bold);
  key ^= (static_cast<std::uint64_t>(boxWidth) << 32) ^ static_cast<std::uint64_t>(boxHeight) * 0x9E3779B97F4A7C15ull;
  if (const auto it = fitted_.find(key); it != fitted_.end()) return it->second;
  FontFace* font = FaceFor(label.bold);
  if (!font) return want;
  // Bounded: a label whose text keeps changing (a score) does not pile entries up.
  if (fitted_.size() >= kMaxTexts) fitted_.clear();
  const int px = FitTextPixels(font, label.text, want, least, wrapWidth, boxWidth, boxHeight);
  fitted_.emplace(key, px);
  return px;
}

const GlRenderer::Texture* GlRenderer::TextFor(const std::string& text, int pixelSize, int wrapWidth, int align,
                                               bool bold) {
  const std::uint64_t key = TextKey(text, pixelSize, wrapWidth, align, bold);
  auto it = texts_.find(key);
  if (it != texts_.end() && it->second.text == text && it->second.pixelSize == pixelSize &&
      it->second.wrapWidth == wrapWidth && it->second.align == align && it->second.bold == bold) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  FontFace* font = FaceFor(bold);
  if (!font) return nullptr;
  font->SetPixels(pixelSize);
  font->SetAlign(static_cast<LineAlign>(align));

  if (it == texts_.end()) {
    EvictOldest(texts_, kMaxTexts, frame_, [](TextTexture& t) {
      if (t.id) glDeleteTextures(1, &t.id);
    });
    it = texts_.emplace(key, TextTexture{}).first;
  }
  TextTexture& entry = it->second;
  entry.text = text;
  entry.pixelSize = pixelSize;
  entry.wrapWidth = wrapWidth;
  entry.align = align;
  entry.bold = bold;
  entry.lastUsed = frame_;
  entry.width = entry.height = 0;
  ++stats_.textRenders;
  ++uploads_;

  SDL_Surface* surface = RenderTextLines(font, text, wrapWidth, lines_);
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > maxSize || surface->h > maxSize) {
    // Kept as an empty entry, so a label that cannot be drawn is not retried every frame.
    if (surface) SDL_FreeSurface(surface);
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry.id = 0;
    return &entry;
  }
  // Coverage only: the colour is applied when drawing, so recolouring costs nothing. The
  // surface's rows are padded (pitch > width * 4), so they are read one by one.
  const int w = surface->w, h = surface->h;
  scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const SDL_PixelFormat* format = surface->format;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface->pitch);
    std::uint8_t* out = scratch_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) out[x] = static_cast<std::uint8_t>((row[x] & format->Amask) >> format->Ashift);
  }
  SDL_FreeSurface(surface);

  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  entry.width = w;
  entry.height = h;
  return &entry;
}

void GlRenderer::SweepCaches() {
  // Meshes and pictures nobody holds any more cannot be drawn again: free them.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed + kTextIdleFrames < frame_) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
  if (!ok_ || width <= 0 || height <= 0) return false;
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(height));
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows come bottom-up.
  rgba.resize(raw.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes,
                rgba.data() + static_cast<std::size_t>(y) * rowBytes);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace engine
