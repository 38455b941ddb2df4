// The runner's scenario files: written by hand or by tools, so anything may be in them. The
// reader either names a line and what is wrong with it or gives commands that fit their rules.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "sim/scenario.hpp"
#include "sim/sim_runner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<sim::ParseError> error;
  const auto commands = sim::ParseScenario(text, sim::SimRunner::Commands(), error);
  if (error) {
    if (error->line < 1 || error->message.empty()) std::abort();
    return 0;
  }
  for (const auto& c : commands) {
    if (!c.rule || c.line < 1) std::abort();
    const int n = static_cast<int>(c.args.size());
    if (n < c.rule->minArgs || n > c.rule->maxArgs) std::abort();
  }
  return 0;
}
