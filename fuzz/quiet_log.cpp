// Linked into every target: the readers' warning lines would drown the fuzzer's own output
// and slow it down.
#include "engine/core/log.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  return 0;
}
