#pragma once
#include <string>

namespace engine {

// Holds back what libraries write straight to the process's standard error (not through our
// log) while it lives, so a caller can drop chatter that means nothing to a player. Start-up
// only: other threads' lines written meanwhile are held back too.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();  // puts standard error back, dropping what was held
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back and returns what was written meanwhile (at most 64 KiB).
  std::string Release();

 private:
  int saved_ = -1;
  int file_ = -1;
};

}  // namespace engine
