#include "scenario.hpp"

#include <sstream>

namespace sim {
namespace {
struct Shape {
  const char* name;
  int minArgs;
  int maxArgs;
};
constexpr Shape kCommands[] = {
    {"set", 2, 2},   {"store", 3, 3},  {"launch", 0, 0},   {"frames", 1, 1}, {"seconds", 1, 1},
    {"until", 1, 3}, {"tap", 0, 0},    {"press", 0, 1},    {"key", 1, 1},    {"click", 1, 1},
    {"focus", 1, 1}, {"submit", 0, 0}, {"autoplay", 1, 1}, {"quit", 0, 0},
};
}  // namespace

std::vector<Command> ParseScenario(const std::string& text, std::optional<ParseError>& error) {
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
    // `set` and `store` keep the rest of the line as their last argument (texts may hold spaces).
    if (c.name == "set" || c.name == "store") {
      const int fixed = c.name == "set" ? 1 : 2;
      for (int i = 0; i < fixed; ++i) {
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
    const Shape* shape = nullptr;
    for (const auto& s : kCommands)
      if (c.name == s.name) shape = &s;
    if (!shape) {
      error = ParseError{line, "unknown command '" + c.name + "'"};
      return {};
    }
    const int n = static_cast<int>(c.args.size());
    if (n < shape->minArgs || n > shape->maxArgs) {
      error = ParseError{line, "'" + c.name + "' takes " + std::to_string(shape->minArgs) +
                                   (shape->maxArgs != shape->minArgs ? " to " + std::to_string(shape->maxArgs) : "") +
                                   " argument(s), got " + std::to_string(n)};
      return {};
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace sim
