#pragma once

namespace sim {

// The resident set size of this process in kilobytes, as the kernel counts it now; 0 where
// it cannot be read.
long ResidentKilobytes();
// Bytes the C heap has handed out and not had back (0 where the C library cannot say).
long HeapInUseBytes();

}  // namespace sim
