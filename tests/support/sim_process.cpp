/*
 * Runs the simulator as a child process in a temporary directory, then gathers its exit code, both
 * output streams and its parsed trace into one SimResult.
 */
#include "support/sim_process.hpp"

#include <fstream>
#include <sstream>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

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
  // The unnamed stream closes at the end of this statement, so the whole scenario is on disk
  // before the process starts.
  std::ofstream(scenarioPath) << scenario;

  std::vector<std::string> argv{SHAPEGATE_SIM_PATH, "--trace", tracePath.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  if (!scenario.empty()) argv.push_back(scenarioPath.string());
  const ProcessResult p = RunProcess(argv, timeoutSeconds);
  SimResult r;
  r.exitCode = p.exitCode;
  r.stdoutText = p.stdoutText;
  r.stderrText = (p.timedOut ? "shapegate-sim did not finish in time\n" : "") + p.stderrText;
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // With exceptions turned off, a line that is not valid JSON, such as one cut short, comes back
    // discarded and is skipped.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) r.trace.push_back(std::move(j));
  }
  return r;
}

}  // namespace testing_support
