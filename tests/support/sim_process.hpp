#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// Runs shapegate-sim as a separate process, as an operator or a tool would.
struct SimResult {
  int exitCode = -1;
  std::string stdoutText;
  std::string stderrText;
  std::vector<nlohmann::json> trace;  // parsed from the --trace file

  std::vector<nlohmann::json> Of(const std::string& kind) const;
};

// `scenario` is written to a temporary file; `args` come before it.
SimResult RunSim(const std::vector<std::string>& args, const std::string& scenario, double timeoutSeconds = 120);

}  // namespace testing_support
