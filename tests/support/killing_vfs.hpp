#pragma once

namespace testing_support {

// Makes SQLite's default file system one that counts every write, sync and truncate of this
// process's database files and kills the process (SIGKILL, nothing flushed) just before the
// `killAt`-th one; 0 counts without killing. Before it dies it writes `phase` (one byte) to
// `reportFd` when that is not -1. For a forked child that plays a launch.
void InstallKillingVfs(long killAt, int reportFd);
// What the process is doing, as reported at the kill.
void SetKillPhase(char phase);
// Writes, syncs and truncates counted so far.
long CountedFileOps();

}  // namespace testing_support
