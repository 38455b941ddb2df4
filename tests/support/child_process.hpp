#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A program run to its end as a separate process, with its output collected.
struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit by itself (killed, or could not start)
  std::string stdoutText;
  std::string stderrText;
  bool timedOut = false;
};

// Runs argv[0] with the arguments after it (no shell), standard input from /dev/null; kills it
// after `timeoutSeconds`.
ProcessResult RunProcess(const std::vector<std::string>& argv, double timeoutSeconds = 60);

class TempDir;

// A program left running while the test talks to it (no shell, standard input from
// /dev/null, its output in files); killed if it still runs when the object goes.
class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // What it has written to its standard error so far.
  std::string stderrText() const;
  // Waits until its standard error holds `text`; false when it ended first or after the bound.
  bool WaitForError(const std::string& text, double timeoutSeconds);
  // Sends `signal` and waits (at most the bound, then kills it) for it to end: its exit code,
  // -1 when it ended by a signal or had to be killed.
  int Stop(int signal, double timeoutSeconds);

 private:
  bool Reap(bool wait);
  std::unique_ptr<TempDir> dir_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace testing_support
