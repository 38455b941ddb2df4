#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sim {

// One command of a scenario file: its words and the line it came from.
struct Command {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

struct ParseError {
  int line;
  std::string message;
};

// Reads a scenario: one command a line; blank lines and lines starting with '#' are skipped.
// Checks every command's name and argument count, so a bad file fails before anything runs.
std::vector<Command> ParseScenario(const std::string& text, std::optional<ParseError>& error);

}  // namespace sim
