#pragma once
#include <optional>
#include <vector>

#include "engine/math/types.hpp"

namespace engine {

class Canvas;
class GameObject;
class World;

// A rectangle in display pixels: origin bottom-left, y up.
struct UiRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool Empty() const { return size.x <= 0.0f || size.y <= 0.0f; }
};

// A 2D mapping from canvas units to display pixels: per-axis scale, then offset.
struct UiXf {
  Vec2 scale{1.0f};
  Vec2 offset{0.0f};
  Vec2 Apply(Vec2 p) const { return p * scale + offset; }
};

// One shown element of an interface tree, as it is drawn this frame.
struct UiNode {
  const GameObject* object = nullptr;
  UiRect pixels;             // where it is on the display
  float alpha = 1.0f;        // group opacity multiplied down the tree
  bool interactable = true;  // no group above it (or on it) switches interaction off or is fading
  UiRect rect;               // the same place in canvas units
  UiXf xf;                   // canvas units to pixels, the element's own scale included
  float canvasScale = 1.0f;  // pixels per canvas unit of its root canvas, without element scales
};

// The interface layout, the same math the drawing backend uses: an element's rectangle comes
// from its RectTransform inside its parent's (size = stretch ? parent + size : size; the pivot
// sits at the anchor point, or at the parent's pivot point when stretching, plus
// anchoredPosition); an element without one fills its parent. A root canvas covers
// Canvas::SizeFor(display) canvas units, drawn at Canvas::ScaleFor(display) pixels per unit.
// An object's scale scales its subtree about its pivot. Hidden objects, and subtrees at zero
// scale or (nearly) zero opacity, are not shown.
class UiLayout {
 public:
  // The canvas an element is drawn by (the highest canvas above it, itself included), or null.
  static const GameObject* RootCanvasOf(const GameObject& object);

  // Where the element is on a display of that many pixels; none when no canvas draws it.
  // Opacity and hidden ancestors are not looked at.
  static std::optional<UiRect> ScreenRect(const GameObject& object, Vec2 display);

  // The active root canvases in drawing order (sorting order, then scene order), into `out`,
  // which is cleared first; reusing `out` keeps a warm frame free of allocation.
  static void CollectRootCanvases(const World& world, std::vector<const GameObject*>& out);

  // Visits every shown element of every active root canvas in drawing order (canvases by
  // sorting order, then scene order; parents before their children, earlier siblings first),
  // so the last visited element containing a point is the topmost there. Reuses its own
  // storage: no allocation once warmed up.
  template <class Visitor>
  void ForEachShown(const World& world, Vec2 display, Visitor&& visit) {
    CollectRootCanvases(world, canvases_);
    for (const GameObject* root : canvases_) {
      float scale = 1.0f;
      UiRect rootRect = CanvasRect(*root, display, scale);
      Walk(*root, rootRect, Xf{Vec2(scale), Vec2(0.0f)}, 1.0f, true, true, scale, visit);
    }
  }

 private:
  using Xf = UiXf;
  struct Step {
    bool shown = false;
    UiRect rect;      // canvas units
    Xf xf;            // canvas units to pixels, this element's own scale included
    float alpha = 1;  // after this element's group
    bool interactable = true;
  };

  static void Arrange(const GameObject& object, const UiRect& parentRect, const Xf& parentXf, bool isRoot, UiRect& rect,
                      Xf& xf);
  static UiRect CanvasRect(const GameObject& root, Vec2 display, float& scale);
  // Lays out one element inside its parent; `shown` is false when it or its subtree is not drawn.
  static Step Place(const GameObject& object, const UiRect& parentRect, const Xf& parentXf, float alpha,
                    bool interactable, bool isRoot);
  static UiRect ToPixels(const UiRect& rect, const Xf& xf);

  template <class Visitor>
  void Walk(const GameObject& object, const UiRect& parentRect, const Xf& parentXf, float alpha, bool interactable,
            bool isRoot, float canvasScale, Visitor& visit);

  std::vector<const GameObject*> canvases_;
};

}  // namespace engine

#include "engine/scene/game_object.hpp"

namespace engine {

template <class Visitor>
void UiLayout::Walk(const GameObject& object, const UiRect& parentRect, const Xf& parentXf, float alpha,
                    bool interactable, bool isRoot, float canvasScale, Visitor& visit) {
  const Step s = Place(object, parentRect, parentXf, alpha, interactable, isRoot);
  if (!s.shown) return;
  visit(UiNode{&object, ToPixels(s.rect, s.xf), s.alpha, s.interactable, s.rect, s.xf, canvasScale});
  for (const GameObject* child : object.children())
    Walk(*child, s.rect, s.xf, s.alpha, s.interactable, false, canvasScale, visit);
}

}  // namespace engine
