/*
 * Points descriptor 2 at an unlinked temporary file, so writes that bypass stdio are caught too,
 * and later points it back and reads the file. A saved_ of -1 means nothing is held, so the
 * destructor after Release does nothing.
 */
#include "engine/platform/sdl/stderr_capture.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
constexpr std::size_t kMaxHeld = 64 * 1024;
}

StderrCapture::StderrCapture() {
  std::FILE* held = std::tmpfile();
  if (!held) return;  // nowhere to hold it: everything goes through as before
  file_ = dup(fileno(held));
  std::fclose(held);  // the duplicate keeps the (already unlinked) file open
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  // If any step failed, both descriptors are closed and standard error stays as it was.
  if (file_ < 0 || saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    if (file_ >= 0) close(file_);
    saved_ = file_ = -1;
  }
}

StderrCapture::~StderrCapture() { Release(); }

std::string StderrCapture::Release() {
  if (saved_ < 0) return {};
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::string text;
  // The duplicated descriptors share one file offset, which stands after the last write until it
  // is rewound.
  if (lseek(file_, 0, SEEK_SET) == 0) {
    char buffer[4096];
    ssize_t n = 0;
    while (text.size() < kMaxHeld && (n = read(file_, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(n));
  }
  close(file_);
  file_ = -1;
  return text;
}

}  // namespace engine
