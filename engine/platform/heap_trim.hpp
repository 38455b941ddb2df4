#pragma once

namespace engine {

// Gives the heap's free pages back to the system now and then in a long session. free() returns
// memory only from the top of an arena, so the frames' churn (the GL driver's per-frame scratch,
// the text cache's textures made and swept) leaves free pages between live blocks that stay
// resident: at the game's window about 2 MiB an hour while what is in use stays flat.
// malloc_trim hands those pages back; it walks the free lists, well under a millisecond at the
// game's heap, so it is done right after a frame is shown and at most once a period.
class HeapTrimmer {
 public:
  explicit HeapTrimmer(double periodSeconds) : period_(periodSeconds) {}

  // The first call only starts the period. Returns whether this call trimmed.
  bool AfterFrame(double nowSeconds);

  // For the start-up: the loading's scratch is freed once the menu is up, and the period
  // starts again from there.
  void TrimNow(double nowSeconds);

 private:
  double period_;
  double next_ = -1.0;
};

}  // namespace engine
