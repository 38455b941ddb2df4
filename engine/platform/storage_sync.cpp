#include "engine/platform/storage_sync.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void SyncSavedFiles() {
#if defined(__EMSCRIPTEN__)
  // The file system lives on the page's thread; the page's shapegateSync (web/pre.js) writes
  // the folder back to IndexedDB.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module["shapegateSync"]) Module["shapegateSync"]();
  });
#endif
}

}  // namespace engine
