// A balancing study through the runner itself, as a designer runs one: 60 Normal runs at a
// player's pace, on one process and on every core. Counters: runs a second, and the runs' own
// game time per wall second (x real time) and per CPU second of every process (x real time per
// core), whole process start-ups included. And the runner's own start-up: a launch to the menu
// and quit, its wall time, CPU and peak resident memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace {

double ChildrenCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  const auto s = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

void BM_StudyRuns(benchmark::State& state) {
  const int jobs = state.range(0) == 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                                       : static_cast<int>(state.range(0));
  testing_support::TempDir dir;
  const std::string report = (dir.path() / "study.json").string();
  double runs = 0, played = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = ChildrenCpuSeconds();
    const auto r = testing_support::RunProcess(
        {SHAPEGATE_SIM_PATH, "--seed", "1", "--autoplay", "--runs", "60", "--miss-rate", "0.01", "--reaction", "0.45",
         "--offline", "--jobs", std::to_string(jobs), "--report-json", report},
        300);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += ChildrenCpuSeconds() - cpuBefore;  // the runner and its jobs, every one waited for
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
  state.counters["x_realtime/cpu_s"] = cpu > 0 ? played / cpu : 0;
}

// The runner from exec to its menu and out again (offline: nothing waits on a network).
void BM_RunnerStartup(benchmark::State& state) {
  testing_support::TempDir dir;
  const std::string scenario = (dir.path() / "menu.txt").string();
  std::ofstream(scenario) << "launch\nuntil scene=Game timeout 30\nframes 1\nquit\n";
  std::vector<std::string> args{SHAPEGATE_SIM_PATH, "--seed", "1", "--offline", "--report", scenario};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double wall = 0, cpu = 0, peakKb = 0, launches = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      state.SkipWithError("cannot start shapegate-sim");
      return;
    }
    int status = 0;
    rusage u{};
    while (wait4(pid, &status, 0, &u) < 0 && errno == EINTR) {
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("shapegate-sim failed");
      return;
    }
    cpu += static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    peakKb = std::max(peakKb, static_cast<double>(u.ru_maxrss));
    launches += 1;
  }
  state.counters["wall_ms"] = launches > 0 ? wall / launches * 1000 : 0;
  state.counters["cpu_ms"] = launches > 0 ? cpu / launches * 1000 : 0;
  state.counters["peak_MiB"] = peakKb / 1024;
}
BENCHMARK(BM_RunnerStartup)->Unit(benchmark::kMillisecond)->UseRealTime();
// 0: one job per core.
BENCHMARK(BM_StudyRuns)->ArgName("jobs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
