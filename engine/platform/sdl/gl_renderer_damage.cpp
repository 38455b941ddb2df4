// Partial redraws: where a frame differs from the one on screen. A still menu with a block
// dropping in behind it, or one button pulsing, changes a few percent of the window; the rest of
// the back buffer already holds the right pixels, so the frame is drawn only inside the box
// around what changed (a scissor: every draw call runs, the rasteriser skips the tiles outside).
// What is drawn there is what a full frame draws there, pixel for pixel.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/sdl/gl_renderer.hpp"

namespace engine {
namespace {

// A frame whose changes cover more of the window than this is drawn in full: the box test is
// then no saving, and one box around two far-apart changes covers most of what lies between.
constexpr float kMostOfTheWindow = 0.5f;
// Pixels added around a changed box: a triangle's edge pixels and a soft interface edge are
// inside its vertices' box by construction, this is room for rounding.
constexpr int kMargin = 2;

std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;  // FNV-1a
  }
  return h;
}

}  // namespace

void GlRenderer::Box::Add(float ax0, float ay0, float ax1, float ay1) {
  if (ax1 < ax0 || ay1 < ay0) return;  // covers nothing
  if (empty()) {
    x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
    return;
  }
  x0 = std::min(x0, ax0), y0 = std::min(y0, ay0);
  x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
}

void GlRenderer::SceneFootprints(const FrameView& view, std::vector<Footprint>& out) const {
  out.clear();
  const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
  auto add = [&](const DrawItem& item, unsigned char list) {
    std::uint64_t key = 1469598103934665603ull;
    key = Mix(key, &list, 1);
    key = Mix(key, &item.mesh, sizeof item.mesh);
    key = Mix(key, &item.model, sizeof item.model);
    key = Mix(key, &item.color, sizeof item.color);
    key = Mix(key, &item.unlit, sizeof item.unlit);
    // The mesh's box through the view: the eight corners' extent on screen.
    const Mat4 mvp = view.viewProj * item.model;
    const Vec3 lo = item.mesh->boundsMin, hi = item.mesh->boundsMax;
    Footprint f{key, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int corner = 0; corner < 8; ++corner) {
      const Vec4 p = mvp * Vec4(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z, 1.0f);
      const float iw = std::fabs(p.w) > 1e-6f ? 1.0f / p.w : 1.0f;
      const float x = (p.x * iw * 0.5f + 0.5f) * w, y = (p.y * iw * 0.5f + 0.5f) * h;
      if (corner == 0) {
        f.x0 = f.x1 = x;
        f.y0 = f.y1 = y;
      } else {
        f.x0 = std::min(f.x0, x), f.x1 = std::max(f.x1, x);
        f.y0 = std::min(f.y0, y), f.y1 = std::max(f.y1, y);
      }
    }
    // Wholly outside the view: it shows nowhere, moved or not.
    if (f.x1 < 0.0f || f.y1 < 0.0f || f.x0 > w || f.y0 > h) f.x0 = f.y0 = 1.0f, f.x1 = f.y1 = 0.0f;
    out.push_back(f);
  };
  if (sceneVisible_) {
    for (const DrawItem& item : opaque_) add(item, 0);
    for (const DrawItem& item : transparent_) add(item, 1);
  }
  std::sort(out.begin(), out.end(), [](const Footprint& a, const Footprint& b) { return a.key < b.key; });
}

bool GlRenderer::ChangedBox(Box& box) {
  // The scene: what was drawn and is not now, and what is drawn now and was not, wherever it
  // is in the drawing order (the depth test decides what shows, and within the box everything
  // is drawn again in this frame's order).
  auto now = sceneNow_.begin(), was = sceneDrawn_.begin();
  while (now != sceneNow_.end() || was != sceneDrawn_.end()) {
    if (was == sceneDrawn_.end() || (now != sceneNow_.end() && now->key < was->key)) {
      box.Add(now->x0, now->y0, now->x1, now->y1);
      ++now;
    } else if (now == sceneNow_.end() || was->key < now->key) {
      box.Add(was->x0, was->y0, was->x1, was->y1);
      ++was;
    } else {
      ++now, ++was;
    }
  }
  // The interface: quad by quad in drawing order (it blends, so the order matters). A quad
  // more or fewer shifts every one after it: that frame is drawn in full.
  if (uiVertices_.size() != uploadedUi_.size()) return false;
  std::size_t batchNow = 0, batchWas = 0;
  for (std::size_t first = 0; first + 6 <= uiVertices_.size(); first += 6) {
    while (batchNow < uiBatches_.size() &&
           static_cast<std::size_t>(uiBatches_[batchNow].first + uiBatches_[batchNow].count) <= first)
      ++batchNow;
    while (batchWas < lastUiBatches_.size() &&
           static_cast<std::size_t>(lastUiBatches_[batchWas].first + lastUiBatches_[batchWas].count) <= first)
      ++batchWas;
    if (batchNow == uiBatches_.size() || batchWas == lastUiBatches_.size()) return false;
    const UiBatch &a = uiBatches_[batchNow], &b = lastUiBatches_[batchWas];
    const bool sameLook = a.texture == b.texture && a.textureMode == b.textureMode;
    if (sameLook && std::equal(uiVertices_.begin() + static_cast<std::ptrdiff_t>(first),
                               uiVertices_.begin() + static_cast<std::ptrdiff_t>(first + 6),
                               uploadedUi_.begin() + static_cast<std::ptrdiff_t>(first)))
      continue;
    for (const std::vector<UiVertex>* quads : {&uiVertices_, &uploadedUi_}) {
      // A quad is two triangles over its corners: vertices 0 and 2 are opposite corners.
      const UiVertex &p = (*quads)[first], &q = (*quads)[first + 2];
      box.Add(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
    }
  }
  return true;
}

bool GlRenderer::PartialRegion(const FrameView& view, PixelRegion& region) {
  if (!partialRedraws_) return false;
  SceneFootprints(view, sceneNow_);
  if (invalid_ || !(view == lastView_)) return false;
  Box box;
  if (!ChangedBox(box)) return false;
  region = PixelRegion{};
  if (box.empty()) return true;  // nothing on screen differs
  // The view's pixels to the window's (a fitted logical screen is scaled into its viewport).
  const float sx = static_cast<float>(view.viewportWidth) / static_cast<float>(view.width);
  const float sy = static_cast<float>(view.viewportHeight) / static_cast<float>(view.height);
  // Clamped as floats first: something far off screen projects to numbers no int holds.
  auto edge = [](float at, int origin, float scale, int size, bool up) {
    const float v = std::clamp(static_cast<float>(origin) + at * scale, static_cast<float>(origin),
                               static_cast<float>(origin + size));
    return static_cast<int>(up ? std::ceil(v) : std::floor(v));
  };
  const int x0 = std::max(view.viewportX, edge(box.x0, view.viewportX, sx, view.viewportWidth, false) - kMargin);
  const int y0 = std::max(view.viewportY, edge(box.y0, view.viewportY, sy, view.viewportHeight, false) - kMargin);
  const int x1 = std::min(view.viewportX + view.viewportWidth,
                          edge(box.x1, view.viewportX, sx, view.viewportWidth, true) + kMargin);
  const int y1 = std::min(view.viewportY + view.viewportHeight,
                          edge(box.y1, view.viewportY, sy, view.viewportHeight, true) + kMargin);
  if (x1 <= x0 || y1 <= y0) return true;  // all of it off screen
  const float area = static_cast<float>(x1 - x0) * static_cast<float>(y1 - y0);
  if (area > kMostOfTheWindow * static_cast<float>(view.viewportWidth) * static_cast<float>(view.viewportHeight))
    return false;
  region = PixelRegion{x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace engine
