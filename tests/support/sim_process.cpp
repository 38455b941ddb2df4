#include "support/sim_process.hpp"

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
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::vector<nlohmann::json> SimResult::Of(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (const auto& line : trace)
    if (line.value("kind", "") == kind) out.push_back(line);
  return out;
}

SimResult RunSim(const std::vector<std::string>& args, const std::string& scenario, double timeoutSeconds) {
  TempDir dir;
  const auto scenarioPath = dir.path() / "scenario.txt";
  const auto tracePath = dir.path() / "trace.jsonl";
  const auto outPath = dir.path() / "stdout.txt";
  const auto errPath = dir.path() / "stderr.txt";
  std::ofstream(scenarioPath) << scenario;

  std::vector<std::string> argv{SHAPEGATE_SIM_PATH, "--trace", tracePath.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  if (!scenario.empty()) argv.push_back(scenarioPath.string());
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  SimResult r;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    r.stderrText = "cannot start " + argv[0];
    return r;
  }
  posix_spawn_file_actions_destroy(&actions);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.stderrText = "shapegate-sim did not finish in time\n";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.stdoutText = ReadAll(outPath);
  r.stderrText += ReadAll(errPath);
  std::istringstream lines(ReadAll(tracePath));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) r.trace.push_back(std::move(j));
  }
  return r;
}

}  // namespace testing_support
