/*
 * Wraps SQLite's default VFS so that a process can be killed at a chosen file operation.
 * Installing copies the default VFS, replaces its open method and registers the copy as the new
 * default, so it must happen before the database is opened. Each file opened through it carries a
 * method table that forwards to the real file, and writes, truncates and syncs pass through a
 * shared counter first. The counter, limit and phase are process-wide, so operations on all such
 * files add up together.
 */
#include "support/killing_vfs.hpp"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace testing_support {
namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
std::atomic<long> g_count{0};
long g_killAt = 0;
int g_reportFd = -1;
std::atomic<char> g_phase{'?'};

// SQLite allocates this by szOsFile and sees only the base, which must stay first for the casts to
// hold. The real file is a separate block, owned from Open to Close.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
};
sqlite3_io_methods g_methods;

void Tick() {
  const long n = ++g_count;
  // With a limit of 3, two operations are forwarded and the third dies before reaching the real
  // file.
  if (g_killAt > 0 && n >= g_killAt) {
    const char phase = g_phase.load();
    // A failed report is ignored and the kill still goes ahead.
    if (g_reportFd >= 0 && write(g_reportFd, &phase, 1) != 1) {
    }
    raise(SIGKILL);
  }
}

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  sqlite3_free(real);
  return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  Tick();
  return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Tick();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  Tick();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<File*>(file);
  f->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real->szOsFile));
  if (!f->real) return SQLITE_NOMEM;
  // Zeroed so that pMethods reads as null unless the real open sets it.
  std::memset(f->real, 0, static_cast<std::size_t>(g_real->szOsFile));
  const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    sqlite3_free(f->real);
    f->real = nullptr;
    // Null methods tell SQLite not to call xClose, which is why the block is freed here.
    file->pMethods = nullptr;
    return rc;
  }
  file->pMethods = &g_methods;
  return SQLITE_OK;
}

}  // namespace

void InstallKillingVfs(long killAt, int reportFd) {
  g_killAt = killAt;
  g_reportFd = reportFd;
  g_count = 0;
  // A later call only restarts the count with a new limit and descriptor; looking up the default
  // again would find this wrapper and make it forward to itself.
  if (g_real) return;
  g_real = sqlite3_vfs_find(nullptr);
  // The remaining VFS methods stay the real ones, so file deletions are not counted.
  g_vfs = *g_real;
  g_vfs.szOsFile = static_cast<int>(sizeof(File));
  g_vfs.zName = "killing";
  g_vfs.xOpen = Open;
  g_methods = sqlite3_io_methods{3,
                                 Close,
                                 Read,
                                 Write,
                                 Truncate,
                                 Sync,
                                 FileSize,
                                 Lock,
                                 Unlock,
                                 CheckReservedLock,
                                 FileControl,
                                 SectorSize,
                                 DeviceCharacteristics,
                                 ShmMap,
                                 ShmLock,
                                 ShmBarrier,
                                 ShmUnmap,
                                 Fetch,
                                 Unfetch};
  sqlite3_vfs_register(&g_vfs, 1);
}

void SetKillPhase(char phase) { g_phase = phase; }
long CountedFileOps() { return g_count.load(); }

}  // namespace testing_support
