#pragma once

#include "engine/platform/sdl/gl_renderer.hpp"

namespace engine {

// Shows a part of the back buffer in the window and leaves the back buffer as it is (GLX's copy
// of a sub-rectangle, GLX_MESA_copy_sub_buffer), so the next frame may draw only what changed.
// Used with Mesa's llvmpipe on X11: there a swap is itself a copy of the whole back buffer
// into the window, and no display's refresh is waited for either way. Anywhere else (a graphics
// card, which flips buffers and waits for the refresh; Wayland; a browser) it is not started
// and frames are swapped whole.
class SubRegionPresent {
 public:
  // Finds the calls for the current context; false where the window's GL has none.
  bool Start();
  bool started() const { return copy_ != nullptr; }
  // The region of the back buffer to the window (pixels from the bottom left).
  void Present(const PixelRegion& region) const;

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
  void* display_ = nullptr;
  unsigned long drawable_ = 0;
  CopySubBuffer copy_ = nullptr;
};

}  // namespace engine
