/*
 * Places a group's children in one line centred on the group, and fits an object's length to that
 * line. Both updates measure through RunLength, which counts just the children LayoutSize accepts,
 * so placement and fitted size agree on who takes part.
 */
#include "engine/ui/layout_group.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

// The size a group lays a child out with; false when the child is not laid out.
bool LayoutSize(const GameObject& child, Vec2& size) {
  if (!child.activeSelf()) return false;
  const auto* rect = child.GetComponent<RectTransform>();
  if (!rect || rect->stretch) return false;
  size = rect->size;
  if (const auto* element = child.GetComponent<LayoutElement>(); element && element->enabled()) {
    if (element->ignoreLayout) return false;
    // A negative preferred size keeps the rect's own on that axis; zero counts as a real size.
    if (element->preferredSize.x >= 0.0f) size.x = element->preferredSize.x;
    if (element->preferredSize.y >= 0.0f) size.y = element->preferredSize.y;
  }
  return true;
}

float RunLength(const GameObject& object, const LayoutGroup& group) {
  const int along = group.axis == LayoutGroup::Axis::Vertical ? 1 : 0;
  float total = 0.0f;
  int count = 0;
  for (const GameObject* child : object.children()) {
    Vec2 size;
    if (!LayoutSize(*child, size)) continue;
    total += size[along];
    ++count;
  }
  // Spacing goes between children only, and the count check keeps an empty group from getting a
  // negative length.
  return count > 0 ? total + group.spacing * static_cast<float>(count - 1) : 0.0f;
}

}  // namespace

void LayoutGroup::Update() {
  const bool vertical = axis == Axis::Vertical;
  const float length = RunLength(gameObject(), *this);
  // From the start edge of the run: the top of a column, the left of a row.
  float at = vertical ? length * 0.5f : -length * 0.5f;
  for (GameObject* child : gameObject().children()) {
    Vec2 size;
    if (!LayoutSize(*child, size)) continue;
    auto* rect = child->GetComponent<RectTransform>();
    rect->anchor = Vec2(0.5f);
    rect->pivot = Vec2(0.5f);
    if (vertical) {
      // Centre pivots put each child half its size past the running edge. Heights 100 and 50 with
      // spacing 10 make a length of 160: at starts at 80, and the centres land at 30 and -55.
      rect->anchoredPosition = Vec2(0.0f, at - size.y * 0.5f);
      at -= size.y + spacing;
    } else {
      rect->anchoredPosition = Vec2(at + size.x * 0.5f, 0.0f);
      at += size.x + spacing;
    }
  }
}

void ContentSizeFitter::Update() {
  const auto* group = gameObject().GetComponent<LayoutGroup>();
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (!group || !rect || rect->stretch) return;
  const float length = RunLength(gameObject(), *group) + 2.0f * padding;
  if (group->axis == LayoutGroup::Axis::Vertical) rect->size.y = length;
  else rect->size.x = length;
}

}  // namespace engine
