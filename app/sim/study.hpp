#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// One autoplay run of a balancing study: a fresh launch in a data folder of its own, seeded
// with its own seed, so it plays the same wherever and whenever it runs.
struct StudyRun {
  struct Step {
    int score;
    int index;
    double speed;  // seconds per block from this score on
  };
  std::uint64_t seed = 0;
  std::string difficulty;
  int normalBest = 0;  // the best Normal score when the run began (it picks Normal's tables)
  int score = 0;
  double startSpeed = 0;
  std::vector<Step> steps;
  double seconds = 0;  // game seconds from the first point or gate to the game over
  bool limited = false;
};

struct StudyReport {
  std::vector<StudyRun> runs;  // in seed order
};

// The share of a study that one machine or job plays: --shard K/N, K from 1 to N.
struct Shard {
  int index = 1;
  int count = 1;
};
std::optional<Shard> ParseShard(const std::string& text, std::string& error);
// The runs [first, last) of `runs` that shard `s` plays: contiguous, so the shards of one
// study cover every run exactly once.
void ShardRange(int runs, const Shard& s, int& first, int& last);

// The report as JSON text (a top-level `runs` list, one object per run, in seed order).
std::string ToJson(const StudyReport& report);
bool WriteReport(const std::string& path, const StudyReport& report, std::string& error);
// Reads a report another run wrote; outside input, so bounded and checked field by field.
bool ReadReport(const std::string& path, StudyReport& out, std::string& error);
// The reports of a study's shards as one: every run once, in seed order. A seed found twice
// (a shard given twice, or shards of overlapping studies) is refused.
bool MergeReports(const std::vector<StudyReport>& parts, StudyReport& out, std::string& error);

// `shapegate-sim merge SHARD... --report-json FILE`.
int MergeMain(int argc, char** argv);

}  // namespace sim
