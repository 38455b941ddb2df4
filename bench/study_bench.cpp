// A balancing study through the runner itself, as a designer runs one: 60 Normal runs at a
// player's pace, on one process and on every core. Counters: runs a second, and the runs' own
// game time per wall second (x real time), whole process start-ups included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

namespace {

void BM_StudyRuns(benchmark::State& state) {
  const int jobs = state.range(0) == 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                                       : static_cast<int>(state.range(0));
  testing_support::TempDir dir;
  const std::string report = (dir.path() / "study.json").string();
  double runs = 0, played = 0, wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto r = testing_support::RunProcess(
        {SHAPEGATE_SIM_PATH, "--seed", "1", "--autoplay", "--runs", "60", "--miss-rate", "0.01", "--reaction", "0.45",
         "--offline", "--jobs", std::to_string(jobs), "--report-json", report},
        300);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.exitCode != 0) {
      state.SkipWithError(r.stderrText.c_str());
      return;
    }
    std::ifstream in(report);
    const auto j = nlohmann::json::parse(in);
    for (const auto& run : j["runs"]) {
      played += run["seconds"].get<double>();
      runs += 1;
    }
  }
  state.counters["jobs"] = jobs;
  state.counters["runs/s"] = wall > 0 ? runs / wall : 0;
  state.counters["x_realtime"] = wall > 0 ? played / wall : 0;
  state.counters["x_realtime/job"] = wall > 0 ? played / wall / jobs : 0;
}
// 0: one job per core.
BENCHMARK(BM_StudyRuns)->ArgName("jobs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
