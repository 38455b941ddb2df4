#include "engine/store/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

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
  lock.reset(new FolderLock(fd));
  return Result::Taken;
}

FolderLock::~FolderLock() { close(fd_); }

}  // namespace engine
