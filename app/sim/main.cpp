// shapegate-sim: the real game on the headless platform, driven by a scenario file and/or the
// autoplay bot, writing its trace as JSON lines.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "sim_runner.hpp"

namespace {

void Usage(std::FILE* out) {
  std::fputs(
      "usage: shapegate-sim [options] [SCENARIO]\n"
      "  --trace FILE           write the trace there (default: standard output)\n"
      "  --data-dir DIR         settings store folder (default: a fresh temporary folder)\n"
      "  --content-url URL      content server base URL\n"
      "  --seed N               random seed (default: a fresh one, printed by --report)\n"
      "  --set NAME=VALUE       a build setting, build switch or scene value (repeatable)\n"
      "  --autoplay             let the bot play\n"
      "  --runs N               with --autoplay: play N runs, each through game over and reload\n"
      "  --difficulty D         Easy, Normal or Extreme (default Normal)\n"
      "  --miss-rate P          chance of a wrong shape per gate, 0..1 (default 0)\n"
      "  --run-limit S          simulated seconds before a bot that never misses is made to miss (default 900)\n"
      "  --report               print a summary of the runs at the end\n",
      out);
}

bool Number(const char* text, double& out) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

int main(int argc, char** argv) {
  sim::Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "shapegate-sim: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    double d = 0;
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--trace") {
      o.traceFile = value("--trace");
    } else if (arg == "--data-dir") {
      o.dataDir = value("--data-dir");
    } else if (arg == "--content-url") {
      o.contentUrl = value("--content-url");
    } else if (arg == "--seed") {
      const char* v = value("--seed");
      unsigned long long seed = 0;
      auto [p, ec] = std::from_chars(v, v + std::strlen(v), seed);
      if (ec != std::errc() || *p) {
        std::fprintf(stderr, "shapegate-sim: --seed takes a whole number\n");
        return 2;
      }
      o.seed = seed;
    } else if (arg == "--set") {
      const std::string kv = value("--set");
      const auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "shapegate-sim: --set takes NAME=VALUE\n");
        return 2;
      }
      o.sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--runs") {
      if (!Number(value("--runs"), d) || d < 1 || d != static_cast<int>(d)) {
        std::fprintf(stderr, "shapegate-sim: --runs takes a whole number of at least 1\n");
        return 2;
      }
      o.runs = static_cast<int>(d);
    } else if (arg == "--difficulty") {
      o.difficulty = value("--difficulty");
      if (o.difficulty != "Easy" && o.difficulty != "Normal" && o.difficulty != "Extreme") {
        std::fprintf(stderr, "shapegate-sim: --difficulty takes Easy, Normal or Extreme\n");
        return 2;
      }
    } else if (arg == "--miss-rate") {
      if (!Number(value("--miss-rate"), d) || d < 0 || d > 1) {
        std::fprintf(stderr, "shapegate-sim: --miss-rate takes a number from 0 to 1\n");
        return 2;
      }
      o.missRate = d;
    } else if (arg == "--run-limit") {
      if (!Number(value("--run-limit"), d) || d <= 0) {
        std::fprintf(stderr, "shapegate-sim: --run-limit takes a positive number of seconds\n");
        return 2;
      }
      o.runLimitSeconds = d;
    } else if (arg == "--report") {
      o.report = true;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "shapegate-sim: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    } else if (i == argc - 1) {
      o.scenarioPath = arg;
    } else {
      std::fprintf(stderr, "shapegate-sim: the scenario file comes last (got %s)\n", arg.c_str());
      return 2;
    }
  }
  if (o.runs > 0 && !o.autoplay) {
    std::fprintf(stderr, "shapegate-sim: --runs goes with --autoplay\n");
    return 2;
  }
  if (o.autoplay && o.runs == 0 && o.scenarioPath.empty()) o.runs = 1;
  if (o.scenarioPath.empty() && !o.autoplay) {
    Usage(stderr);
    return 2;
  }
  sim::SimRunner runner(std::move(o));
  return runner.Run();
}
