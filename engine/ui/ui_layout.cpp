/*
 * Works out where interface elements lie by carrying a rectangle in canvas units, and a mapping
 * from those units to pixels, down the tree from a root canvas. Arrange does one such step for two
 * users: ScreenRect runs it along a single chain of parents, while Place adds visibility, opacity
 * and interaction for the walk over whole trees. Each step's result is the parent input of the
 * next, so parents must come before children.
 */
#include "engine/ui/ui_layout.hpp"

#include <algorithm>
#include <array>

#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

const GameObject* UiLayout::RootCanvasOf(const GameObject& object) {
  const GameObject* root = nullptr;
  // Climbs to the top instead of stopping at the first canvas, so the outermost of nested canvases
  // wins.
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->GetComponent<Canvas>()) root = o;
  return root;
}

UiRect UiLayout::CanvasRect(const GameObject& root, Vec2 display, float& scale) {
  const Canvas* canvas = root.GetComponent<Canvas>();
  scale = canvas ? canvas->ScaleFor(display) : 1.0f;
  return UiRect{Vec2(0.0f), canvas ? canvas->SizeFor(display) : display};
}

void UiLayout::Arrange(const GameObject& object, const UiRect& parentRect, const Xf& parentXf, bool isRoot,
                       UiRect& rect, Xf& xf) {
  rect = parentRect;
  Vec2 pivot(0.5f);
  if (const RectTransform* rt = isRoot ? nullptr : object.GetComponent<RectTransform>()) {
    pivot = rt->pivot;
    // Stretched example: in a parent 400 wide, size -40 with pivot 0.5 gives width 360, the pivot
    // at 200 and the left edge at 20, leaving 20 free on each side.
    const Vec2 size = rt->stretch ? parentRect.size + rt->size : rt->size;
    const Vec2 pivotAt = rt->stretch ? parentRect.min + rt->pivot * parentRect.size + rt->anchoredPosition
                                     : parentRect.min + rt->anchor * parentRect.size + rt->anchoredPosition;
    rect.size = size;
    rect.min = pivotAt - rt->pivot * size;
  }
  xf = parentXf;
  const Vec2 scale(object.localScale());
  if (scale != Vec2(1.0f)) {
    const Vec2 p = rect.min + pivot * rect.size;
    xf.scale = parentXf.scale * scale;
    // Keeps the pivot in place: with p = 100, scale 2 and an identity parent mapping, the offset
    // is -100, and 100 * 2 - 100 is 100 again.
    xf.offset = parentXf.offset + p * (Vec2(1.0f) - scale) * parentXf.scale;
  }
}

UiLayout::Step UiLayout::Place(const GameObject& object, const UiRect& parentRect, const Xf& parentXf, float alpha,
                               bool interactable, bool isRoot) {
  Step s;
  if (!object.activeSelf() || object.destroyed()) return s;
  const Vec2 scale(object.localScale());
  if (scale.x == 0.0f || scale.y == 0.0f) return s;
  Arrange(object, parentRect, parentXf, isRoot, s.rect, s.xf);
  s.alpha = alpha;
  s.interactable = interactable;
  if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) {
    s.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    // A group on its way in or out (not fully opaque) takes no presses and no focus.
    s.interactable = s.interactable && group->interactable && group->alpha >= 0.999f;
  }
  s.shown = s.alpha > 0.001f;
  return s;
}

UiRect UiLayout::ToPixels(const UiRect& rect, const Xf& xf) {
  const Vec2 a = xf.Apply(rect.min), b = xf.Apply(rect.max());
  // A negative scale swaps the corners; sorting them keeps the size positive.
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return UiRect{lo, hi - lo};
}

std::optional<UiRect> UiLayout::ScreenRect(const GameObject& object, Vec2 display) {
  const GameObject* root = RootCanvasOf(object);
  if (!root) return std::nullopt;
  // The chain from the canvas down to the element; interface trees are shallow.
  constexpr std::size_t kMaxDepth = 64;
  std::array<const GameObject*, kMaxDepth> chain{};
  std::size_t depth = 0;
  for (const GameObject* o = &object; o; o = o->parent()) {
    // A chain too deep for the fixed array gives no rectangle.
    if (depth == kMaxDepth) return std::nullopt;
    chain[depth++] = o;
    if (o == root) break;
  }
  float scale = 1.0f;
  UiRect rect = CanvasRect(*root, display, scale);
  Xf xf{Vec2(scale), Vec2(0.0f)};
  for (std::size_t i = depth; i-- > 0;) {
    // Placement ignores visibility: a hidden screen still has its place.
    UiRect placed;
    Xf placedXf;
    // The chain was filled from the element upwards, so its last entry is the root, whose own
    // RectTransform Arrange ignores.
    Arrange(*chain[i], rect, xf, i + 1 == depth, placed, placedXf);
    rect = placed;
    xf = placedXf;
  }
  return ToPixels(rect, xf);
}

void UiLayout::CollectRootCanvases(const World& world, std::vector<const GameObject*>& out) {
  out.clear();
  for (const auto& owned : world.objects()) {
    const GameObject& object = *owned;
    // The canvas first: most objects have none, and that is a bit test.
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (!canvas || object.destroyed() || !object.activeInHierarchy() || !canvas->isActiveAndEnabled()) continue;
    if (object.parent() && object.parent()->GetComponentInParent<Canvas>()) continue;  // drawn by its root
    // Insertion keeps scene order among equal sorting orders.
    auto at = out.end();
    while (at != out.begin() && (*(at - 1))->GetComponent<Canvas>()->sortingOrder > canvas->sortingOrder) --at;
    // With sorting orders 0, 5, 0 the third canvas lands before the 5 but after the first 0.
    out.insert(at, &object);
  }
}

}  // namespace engine
