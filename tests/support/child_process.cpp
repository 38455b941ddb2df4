/*
 * Starts programs with posix_spawn, their output going to files in a temporary directory, and
 * follows them by polling waitpid against a deadline. RunProcess does the whole cycle in one call,
 * while BackgroundProcess keeps the child between calls and routes its waiting through Reap(),
 * which remembers that the child has ended. On both paths a child that outlasts its bound is
 * killed and then waited for, so it does not stay behind as a zombie.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.hpp"

extern char** environ;

namespace testing_support {
namespace {
// Gives an empty string when the file cannot be opened.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// argv[0] started with the arguments after it, its output in `dir`/stdout.txt and stderr.txt,
// its input /dev/null; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
  // posix_spawn takes pointers to writable characters, so the arguments are copied. The copy must
  // not change once its pointers have been collected.
  std::vector<std::string> args = argv;
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens happen in the child. With files instead of pipes, a child that writes a lot does
  // not block while nobody reads.
  posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // Does not search PATH, so argv[0] has to be a path to the program. Failure comes back as a
  // non-zero result, and pid is then of no use.
  const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}
}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, double timeoutSeconds) {
  ProcessResult r;
  if (argv.empty()) return r;
  TempDir dir;
  const auto outPath = dir.path() / "stdout.txt";
  const auto errPath = dir.path() / "stderr.txt";
  const pid_t pid = Spawn(argv, dir.path());
  if (pid <= 0) {
    r.stderrText = "cannot start " + argv[0];
    return r;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  for (;;) {
    // WNOHANG makes this return 0 while the child runs, which leaves room to check the deadline
    // between polls.
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught or ignored, so this blocking wait ends, and it collects the
      // child.
      waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal has no exit code and gives -1, as does one that was killed here for
  // running too long.
  r.exitCode = !r.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.stdoutText = ReadAll(outPath);
  r.stderrText = ReadAll(errPath);
  return r;
}

// Spawn() uses dir_, so dir_ has to be declared before pid_ in the class: members are initialized
// in that order.
BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv)
    : dir_(std::make_unique<TempDir>()), pid_(argv.empty() ? -1 : Spawn(argv, dir_->path())) {}

BackgroundProcess::~BackgroundProcess() {
  if (pid_ > 0 && !Reap(false)) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
}

// A child can be collected only once, and its pid may be used again afterwards. ended_ keeps later
// calls from waiting on it, and status_ holds the result for Stop().
bool BackgroundProcess::Reap(bool wait) {
  if (ended_) return true;
  if (waitpid(pid_, &status_, wait ? 0 : WNOHANG) == pid_) ended_ = true;
  return ended_;
}

std::string BackgroundProcess::stderrText() const { return ReadAll(dir_->path() / "stderr.txt"); }

bool BackgroundProcess::WaitForError(const std::string& text, double timeoutSeconds) {
  if (pid_ <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    // The error file is read before the child's state, so a text already written counts even if
    // the program has ended since.
    if (stderrText().find(text) != std::string::npos) return true;
    // Ended: what it wrote is all there is (read once more, it may have written it last).
    if (Reap(false)) return stderrText().find(text) != std::string::npos;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int BackgroundProcess::Stop(int signal, double timeoutSeconds) {
  if (pid_ <= 0) return -1;
  // A child that has already ended gets no signal, and its saved exit code is returned below.
  if (!Reap(false)) kill(pid_, signal);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!Reap(false)) {
    // Past the bound the result is -1, whatever the child was doing.
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      Reap(true);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

}  // namespace testing_support
