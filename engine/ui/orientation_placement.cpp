/*
 * Overwrites the RectTransform's anchor, pivot, position and size at every update, so values
 * written there by other code don't last.
 */
#include "engine/ui/orientation_placement.hpp"

#include "engine/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void OrientationPlacement::Apply() {
  if (!rect_) {
    rect_ = gameObject().GetComponent<RectTransform>();
    // Not found yet: the next call looks again.
    if (!rect_) return;
  }
  RectTransform* rect = rect_;
  if (!Engine::Exists()) return;
  const Vec2 display = Engine::Current().platform().DisplaySize();
  const Place& p = IsWideDisplay(display) ? landscape : portrait;
  rect->anchor = p.anchor;
  rect->pivot = p.pivot;
  rect->anchoredPosition = p.position;
  rect->size = p.size;
}

}  // namespace engine
