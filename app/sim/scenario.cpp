/*
 * Turns the text of a scenario into commands. The first word of a line picks its rule, the rule
 * says how the other words are split, and their number is checked last. The first bad line ends
 * the reading with an error and an empty list; an empty scenario gives an empty list too, so the
 * caller has to look at the error.
 */
#include "scenario.hpp"

#include <sstream>

namespace sim {

std::vector<Command> ParseScenario(const std::string& text, std::span<const CommandRule> rules,
                                   std::optional<ParseError>& error) {
  std::vector<Command> out;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    Command c;
    c.line = line;
    if (!(words >> c.name) || c.name[0] == '#') continue;
    // The command keeps a pointer into rules, so that table must outlive the returned list.
    for (const auto& r : rules)
      if (c.name == r.name) c.rule = &r;
    if (!c.rule) {
      error = ParseError{line, "unknown command '" + c.name + "'"};
      return {};
    }
    // With two words before the rest, "store text title Hello there" gives the arguments "text",
    // "title" and "Hello there".
    if (c.rule->wordsBeforeRest >= 0) {
      for (int i = 0; i < c.rule->wordsBeforeRest; ++i) {
        std::string w;
        if (words >> w) c.args.push_back(w);
      }
      std::string rest;
      std::getline(words, rest);
      const auto first = rest.find_first_not_of(" \t");
      if (first != std::string::npos) c.args.push_back(rest.substr(first));
    } else {
      for (std::string w; words >> w;) c.args.push_back(w);
    }
    const int n = static_cast<int>(c.args.size());
    const CommandRule& r = *c.rule;
    if (n < r.minArgs || n > r.maxArgs) {
      error = ParseError{line, "'" + c.name + "' takes " + std::to_string(r.minArgs) +
                                   (r.maxArgs != r.minArgs ? " to " + std::to_string(r.maxArgs) : "") +
                                   " argument(s), got " + std::to_string(n)};
      return {};
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace sim
