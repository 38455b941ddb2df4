#include "engine/store/folder_lock.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The player's own FIFO, and nothing else (not a link, a plain file or a device).
bool OwnFifo(const struct stat& st) { return S_ISFIFO(st.st_mode) && st.st_uid == geteuid(); }

// One byte into the FIFO; a reader that has just gone must not end this process with SIGPIPE.
bool WriteAsk(int fd) {
  sigset_t pipe, before;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &before);
  const char ask = 'f';
  ssize_t n;
  do {
    n = write(fd, &ask, 1);
  } while (n < 0 && errno == EINTR);
  // A full FIFO holds plenty of asks already: that one is answered too.
  const bool sent = n == 1 || (n < 0 && errno == EAGAIN);
  if (n < 0 && errno == EPIPE) {
    const timespec now{0, 0};
    sigtimedwait(&pipe, nullptr, &now);  // the SIGPIPE the write raised, taken off again
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return sent;
}

}  // namespace

FolderLock::Result FolderLock::Take(const std::filesystem::path& folder, std::unique_ptr<FolderLock>& lock,
                                    std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kFileName;
  // Never followed through a link, never handed to a program the game starts.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return Result::Failed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) return Result::HeldElsewhere;
    error = "cannot lock " + file.string() + ": " + std::strerror(why);
    return Result::Failed;
  }
  lock.reset(new FolderLock(fd, folder));
  return Result::Taken;
}

bool FolderLock::Listen(std::string& error) {
  if (ask_ >= 0) return true;
  const std::filesystem::path fifo = folder_ / kAskFileName;
  const std::filesystem::path fresh = folder_ / (std::string(kAskFileName) + ".new");
  // Made under a name of its own, opened, then put in place: where the FIFO is, it is read.
  // Whatever is there is from a copy that is gone (this one holds the lock) and is replaced.
  unlink(fresh.c_str());
  if (mkfifo(fresh.c_str(), 0600) != 0) {
    error = "cannot make " + fresh.string() + ": " + std::strerror(errno);
    return false;
  }
  const int fd = open(fresh.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !OwnFifo(st) || rename(fresh.c_str(), fifo.c_str()) != 0) {
    error = "cannot listen on " + fifo.string() + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    unlink(fresh.c_str());
    return false;
  }
  ask_ = fd;
  return true;
}

bool FolderLock::ShowAsked() {
  if (ask_ < 0) return false;
  bool asked = false;
  char bytes[64];
  for (;;) {
    const ssize_t n = read(ask_, bytes, sizeof bytes);
    if (n > 0) {
      asked = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return asked;  // 0: no copy has it open; EAGAIN: nothing more
  }
}

bool FolderLock::AskHolderToShow(const std::filesystem::path& folder) {
  const std::filesystem::path fifo = folder / kAskFileName;
  struct stat before {};
  if (lstat(fifo.c_str(), &before) != 0 || !OwnFifo(before)) return false;
  // Without waiting: with no reader the open fails (ENXIO) instead of hanging.
  const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat after {};
  const bool same =
      fstat(fd, &after) == 0 && OwnFifo(after) && after.st_dev == before.st_dev && after.st_ino == before.st_ino;
  const bool sent = same && WriteAsk(fd);
  close(fd);
  return sent;
}

FolderLock::~FolderLock() {
  if (ask_ >= 0) {
    // Still under the lock: no other copy can have put its own FIFO there yet.
    unlink((folder_ / kAskFileName).c_str());
    close(ask_);
  }
  close(fd_);
}

}  // namespace engine
