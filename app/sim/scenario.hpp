#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class SimRunner;
struct Command;

// One command of the runner's language: how it is written and what runs it. The scenario
// reader checks a line against the same row the runner then calls, so the two cannot drift.
struct CommandRule {
  std::string_view name;
  int minArgs;
  int maxArgs;
  // -1: every word is an argument. n >= 0: n words, then the rest of the line as one argument
  // (texts may hold spaces).
  int wordsBeforeRest;
  // The command acts on the running game, so it needs `launch` first.
  bool needsGame;
  bool (SimRunner::*run)(const Command&, std::string&);
};

// One command of a scenario file: its words, the line it came from and its rule.
struct Command {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
  const CommandRule* rule = nullptr;
};

struct ParseError {
  int line;
  std::string message;
};

// Reads a scenario: one command a line; blank lines and lines starting with '#' are skipped.
// Checks every command's name and argument count against `rules`, so a bad file fails before
// anything runs.
std::vector<Command> ParseScenario(const std::string& text, std::span<const CommandRule> rules,
                                   std::optional<ParseError>& error);

}  // namespace sim
