#pragma once

namespace engine {

// Mesa's software rasteriser (llvmpipe) draws with one thread per core unless told otherwise
// (LP_NUM_THREADS). Its threads hand the frame's tiles to each other, and on a frame this game
// draws that costs more than it saves: measured on a 15-core machine in a run at 1152x648,
// one thread drew a frame in 4.8 ms of its CPU and the process used ~75 % of a core at 100
// frames a second, against ~95 % with 2 to 4 threads and ~110-140 % with the default 15. One
// thread draws about a million pixels of a frame in 6.4 ms, so the game asks for one thread
// per million pixels of the largest display (a window there can be made that large, fullscreen),
// at least one and no more than the machine's cores.
int RasteriserThreadsFor(long long largestDisplayPixels, int cores);

// Sets LP_NUM_THREADS for the GL driver about to load, unless the player has set it (any value,
// even empty, is theirs). A graphics card's driver never reads it. Returns whether it was set,
// so that it can be taken out again once the driver has read it (ForgetRasteriserThreads):
// programs the game starts (a browser for a link) do not inherit it.
bool ChooseRasteriserThreads(long long largestDisplayPixels, int cores);
void ForgetRasteriserThreads();

}  // namespace engine
