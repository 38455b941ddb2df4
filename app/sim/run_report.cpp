/*
 * Rebuilds the runs of a game from its trace lines, which must arrive in the order they were
 * written. Observe works as a small state machine: the first score or gate line starts a run, a
 * failed gate ends it, and the next scene line files it and clears the state. Between those two,
 * score and speed lines are ignored. The runner reads the counters and the seen flag between
 * frames, and Print sums up what was filed.
 */
#include "run_report.hpp"

#include <cmath>

namespace sim {
namespace {
// The first key in this list that the line holds decides, so a line with both a name and a value
// is matched by its name. Text is returned bare and other types as JSON, so the number 3 becomes
// "3" and can be compared with a word from a scenario.
std::string MainField(const engine::Trace::Fields& line) {
  for (const char* key : {"name", "state", "value", "clip", "url", "slot", "op"}) {
    auto it = line.find(key);
    if (it == line.end()) continue;
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
  }
  return {};
}
}  // namespace

bool RunReport::Matches(const engine::Trace::Fields& line, const std::string& kind, const std::string* value) const {
  if (line.value("kind", "") != kind) return false;
  return !value || MainField(line) == *value;
}

void RunReport::Observe(const engine::Trace::Fields& line) {
  const std::string kind = line.value("kind", "");
  // Here seen is only ever set; the code that waits has to clear it before it starts to wait.
  if (!wantKind.empty() && Matches(line, wantKind, wantHasValue ? &wantValue : nullptr)) seen = true;
  // A run is filed at the scene line after its failed gate. A scene line with no failure before it
  // throws the unfinished run away, with its steps and its limited mark.
  if (kind == "scene") {
    if (ended_) {
      ++finished_;
      runs_.push_back(current_);
      ended_ = false;
    }
    inRun_ = false;
    current_ = Run{};
    score_ = 0;
  } else if (kind == "speed" && !ended_) {
    const int index = line.value("index", 0);
    const double value = line.value("value", 0.0);
    // Index 0 before any score is the starting speed. A later index is a step, kept with the score
    // it came at: score 10 followed by index 1 and value 0.9 is stored as {10, 1, 0.9}.
    if (index == 0 && score_ == 0)
      current_.startSpeed = value;
    else if (index > 0)
      current_.steps.push_back({score_, index, value});
  } else if (kind == "score" && !ended_) {
    score_ = line.value("value", 0);
    current_.score = score_;
    if (!inRun_) {
      inRun_ = true;
      runStartT_ = line.value("t", 0.0);
    }
  } else if (kind == "gate") {
    ++gates_;
    // This is the first failure since the report was made, not of the current run, so a scene line
    // does not reset it.
    if (firstFail_ < 0 && line.value("result", "") == "fail") firstFail_ = line.value("frame", -1);
    if (!inRun_) {
      inRun_ = true;
      runStartT_ = line.value("t", 0.0);
    }
    if (line.value("result", "") == "fail" && !ended_) {
      ended_ = true;
      // In milliseconds: the trace's times are rounded, and a run lasts whole frames.
      current_.seconds = std::round((line.value("t", 0.0) - runStartT_) * 1000.0) / 1000.0;
    }
  }
}

void RunReport::RecordResources(const Resources& r) {
  if (resourceSamples_++ == 0) firstResources_ = r;
  lastResources_ = r;
  if (r.objects > mostObjects_) mostObjects_ = r.objects;
}

void RunReport::Print(std::FILE* out, unsigned long long seed, const std::string& difficulty) const {
  std::fprintf(out, "Autoplay report: %zu run(s), difficulty %s, seed %llu\n", runs_.size(), difficulty.c_str(), seed);
  int total = 0, best = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const Run& r = runs_[i];
    total += r.score;
    if (r.score > best) best = r.score;
    std::fprintf(out, "run %zu: score %d%s; start %.2f s/block", i + 1, r.score, r.limited ? " (time limit)" : "",
                 r.startSpeed);
    for (const Step& s : r.steps) std::fprintf(out, "; %d -> %.2f", s.score, s.seconds);
    std::fputc('\n', out);
  }
  if (!runs_.empty())
    std::fprintf(out, "mean score %.1f, best %d\n", static_cast<double>(total) / static_cast<double>(runs_.size()),
                 best);
  if (wallSeconds_ > 0)
    std::fprintf(out, "simulated %.0f s in %.2f s of wall time (%.0fx real time)\n", simulatedSeconds_, wallSeconds_,
                 simulatedSeconds_ / wallSeconds_);
  if (resourceSamples_ > 0) {
    const Resources& a = firstResources_;
    const Resources& b = lastResources_;
    std::fprintf(out,
                 "after run 1 / run %d: live scene objects %zu / %zu (most %zu), routines %zu / %zu, tweens %d / %d, "
                 "resident memory %.1f / %.1f MB, heap in use %.2f / %.2f MB\n",
                 resourceSamples_, a.objects, b.objects, mostObjects_, a.routines, b.routines, a.tweens, b.tweens,
                 static_cast<double>(a.residentKb) / 1024.0, static_cast<double>(b.residentKb) / 1024.0,
                 static_cast<double>(a.heapBytes) / 1048576.0, static_cast<double>(b.heapBytes) / 1048576.0);
  }
}

}  // namespace sim
