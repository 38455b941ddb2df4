#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/trace.hpp"

namespace sim {

// Follows the trace and keeps, per run, the score and every speed step.
class RunReport {
 public:
  struct Step {
    int score;
    int index;
    double seconds;
  };
  struct Run {
    int score = 0;
    double startSpeed = 0;
    std::vector<Step> steps;
    bool limited = false;
    double seconds = 0;  // game seconds from the run's start to its game over
  };

  // What the process holds once a run has ended and the next scene stands: scene objects,
  // timed routines and tweens alive, the resident memory and the heap in use. (The report's
  // own record of each run, some hundred bytes, is in that heap too.)
  struct Resources {
    std::size_t objects = 0;
    std::size_t routines = 0;
    int tweens = 0;
    long residentKb = 0;
    long heapBytes = 0;
  };

  void Observe(const engine::Trace::Fields& line);
  // Taken after every finished run; the first and the last are reported, with the most
  // objects seen in between.
  void RecordResources(const Resources& r);
  // Game seconds played and the wall-clock seconds they took.
  void RecordPace(double simulatedSeconds, double wallSeconds) {
    simulatedSeconds_ = simulatedSeconds;
    wallSeconds_ = wallSeconds;
  }
  int finishedRuns() const { return finished_; }
  int lastScore() const { return score_ > 0 || runs_.empty() ? score_ : runs_.back().score; }
  int gatesJudged() const { return gates_; }
  int firstFailFrame() const { return firstFail_; }
  bool inRun() const { return inRun_; }
  // The current run ended at the time limit rather than by a mistake.
  void MarkLimited() { current_.limited = true; }
  double currentRunStart() const { return runStartT_; }
  void Print(std::FILE* out, unsigned long long seed, const std::string& difficulty) const;
  const std::vector<Run>& runs() const { return runs_; }

  // Watching for `until`.
  bool Matches(const engine::Trace::Fields& line, const std::string& kind, const std::string* value) const;
  bool seen = false;
  std::string wantKind;
  std::string wantValue;
  bool wantHasValue = false;

 private:
  std::vector<Run> runs_;
  Resources firstResources_, lastResources_;
  std::size_t mostObjects_ = 0;
  int resourceSamples_ = 0;
  double simulatedSeconds_ = 0, wallSeconds_ = 0;
  Run current_;
  int finished_ = 0;
  int score_ = 0;
  int gates_ = 0;
  int firstFail_ = -1;
  bool inRun_ = false;
  bool ended_ = false;
  double runStartT_ = 0;
};

}  // namespace sim
