#pragma once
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

}  // namespace testing_support
