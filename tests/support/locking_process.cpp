#include "support/locking_process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace testing_support {

LockingProcess::LockingProcess(const std::filesystem::path& file, Kind kind) {
  // A program of its own, so that nothing of this process's SQLite state is shared with it.
  int out[2], in[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(in, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    const char* mode = kind == Kind::Exclusive ? "exclusive" : "write";
    execl(SHAPEGATE_STORE_LOCKER_PATH, SHAPEGATE_STORE_LOCKER_PATH, file.c_str(), mode, nullptr);
    _exit(127);
  }
  close(out[1]);
  close(in[0]);
  release_ = in[1];
  char answer[8] = {};
  if (pid_ > 0) {
    std::size_t got = 0;
    while (got < 6) {
      const ssize_t n = read(out[0], answer + got, 6 - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    holding_ = std::strncmp(answer, "ready\n", 6) == 0;
  }
  close(out[0]);
}

LockingProcess::~LockingProcess() { Release(); }

void LockingProcess::Release() {
  if (release_ >= 0) {
    close(release_);  // its standard input ends: it lets go and leaves
    release_ = -1;
  }
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  holding_ = false;
}

}  // namespace testing_support
