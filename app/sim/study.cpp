/*
 * Turns the results of a study's runs into JSON and back, splits a run count into shares, and
 * joins the reports of several shares into one. Writing goes from a report through a JSON tree to
 * text; reading takes the reverse path and checks that each expected field is present and of the
 * right type before it is used. The merge command reads its input files one by one, puts their
 * runs in seed order and writes one report. Failures travel upwards as a false or empty result
 * with a text in the caller's error string, each level adding where it happened.
 */
#include "study.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/common_options.hpp"
#include "util/whole_file.hpp"

namespace sim {
namespace {

// A study of a million runs with a hundred speed steps each stays well below this.
constexpr std::uintmax_t kMaxReportBytes = 512ull * 1024 * 1024;

// The whole text must be a number: "12x" fails because parsing stops before the end, and empty
// text, a leading space or a plus sign fails too. A minus sign parses, so callers check the range
// themselves.
bool ToInt(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The keys and their types must match what RunFromJson asks for, or a written report can't be read
// back. The ordered JSON type keeps the keys in the order they are assigned here.
nlohmann::ordered_json RunToJson(const StudyRun& r) {
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const auto& s : r.steps) steps.push_back({{"score", s.score}, {"index", s.index}, {"speed", s.speed}});
  nlohmann::ordered_json j;
  j["seed"] = r.seed;
  j["difficulty"] = r.difficulty;
  j["normalBest"] = r.normalBest;
  j["score"] = r.score;
  j["startSpeed"] = r.startSpeed;
  j["steps"] = std::move(steps);
  j["seconds"] = r.seconds;
  j["limited"] = r.limited;
  return j;
}

// Checks presence and type before converting, so a bad file gives an error text instead of an
// exception, and out is left as it was. A double also accepts a whole number such as 3. For an
// int, a value above the long long range turns negative in the conversion and is refused by the
// same test as a real negative.
template <class T>
bool Field(const nlohmann::json& j, const char* name, T& out, std::string& error) {
  const auto it = j.find(name);
  bool ok = it != j.end();
  if (ok) {
    if constexpr (std::is_same_v<T, std::string>)
      ok = it->is_string();
    else if constexpr (std::is_same_v<T, bool>)
      ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, double>)
      ok = it->is_number();
    else if constexpr (std::is_same_v<T, std::uint64_t>)
      ok = it->is_number_unsigned() || (it->is_number_integer() && it->template get<long long>() >= 0);
    else
      ok = it->is_number_integer() && it->template get<long long>() >= 0 &&
           it->template get<long long>() <= std::numeric_limits<int>::max();
  }
  if (!ok) {
    error = std::string("'") + name + "' is missing or not a " +
            (std::is_same_v<T, std::string> ? "text"
             : std::is_same_v<T, bool>      ? "true/false"
             : std::is_same_v<T, double>    ? "number"
                                            : "whole number of 0 or more");
    return false;
  }
  out = it->template get<T>();
  return true;
}

// Appends to r.steps and fills r as it goes, so r must start out fresh and is only partly filled
// after a failure.
bool RunFromJson(const nlohmann::json& j, StudyRun& r, std::string& error) {
  if (!j.is_object()) {
    error = "not an object";
    return false;
  }
  if (!Field(j, "seed", r.seed, error) || !Field(j, "difficulty", r.difficulty, error) ||
      !Field(j, "normalBest", r.normalBest, error) || !Field(j, "score", r.score, error) ||
      !Field(j, "startSpeed", r.startSpeed, error) || !Field(j, "seconds", r.seconds, error) ||
      !Field(j, "limited", r.limited, error))
    return false;
  const auto steps = j.find("steps");
  if (steps == j.end() || !steps->is_array()) {
    error = "'steps' is missing or not a list";
    return false;
  }
  for (const auto& s : *steps) {
    StudyRun::Step step{};
    if (!s.is_object() || !Field(s, "score", step.score, error) || !Field(s, "index", step.index, error) ||
        !Field(s, "speed", step.speed, error)) {
      // An empty error means no field was looked at, so the step itself wasn't an object. This
      // relies on the caller passing in an empty error.
      error = "a speed step: " + (error.empty() ? std::string("not an object") : error);
      return false;
    }
    r.steps.push_back(step);
  }
  return true;
}

}  // namespace

std::optional<Shard> ParseShard(const std::string& text, std::string& error) {
  const auto slash = text.find('/');
  Shard s;
  // Splits at the first slash, so "2/4/8" fails because "4/8" is not a number. The index counts
  // from 1: "1/4" to "4/4" are valid, "0/4" and "5/4" are not.
  if (slash == std::string::npos || !ToInt(std::string_view(text).substr(0, slash), s.index) ||
      !ToInt(std::string_view(text).substr(slash + 1), s.count) || s.count < 1 || s.index < 1 || s.index > s.count) {
    error = "--shard takes K/N with 1 <= K <= N (" + text + ")";
    return std::nullopt;
  }
  return s;
}

// Gives the half-open range from first up to but not including last. Each shard ends where the
// next begins, so no run is lost or played twice: 10 runs in 3 shards give 0-3, 3-6 and 6-10. With
// fewer runs than shards, some ranges are empty.
void ShardRange(int runs, const Shard& s, int& first, int& last) {
  // Multiplies before dividing, in long long, since runs times k can exceed an int.
  const auto at = [&](int k) { return static_cast<int>(static_cast<long long>(runs) * k / s.count); };
  first = at(s.index - 1);
  last = at(s.index);
}

std::string ToJson(const StudyReport& report) {
  nlohmann::ordered_json runs = nlohmann::ordered_json::array();
  for (const auto& r : report.runs) runs.push_back(RunToJson(r));
  nlohmann::ordered_json j;
  j["runs"] = std::move(runs);
  return j.dump(1) + "\n";
}

bool WriteReport(const std::string& path, const StudyReport& report, std::string& error) {
  return game::WriteWholeFile(path, ToJson(report), error);
}

bool ReadReport(const std::string& path, StudyReport& out, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size call's error is tested first, because the second call overwrites ec.
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    error = "cannot read it";
    return false;
  }
  if (size > kMaxReportBytes) {
    error = "larger than " + std::to_string(kMaxReportBytes >> 20) + " MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const auto runs = j.find("runs");
  if (runs == j.end() || !runs->is_array()) {
    error = "no 'runs' list";
    return false;
  }
  // Cleared only once the file's outer shape is accepted. If a later run is bad, out keeps the
  // runs before it, so use it only on success.
  out = StudyReport{};
  for (std::size_t i = 0; i < runs->size(); ++i) {
    StudyRun r;
    std::string why;
    if (!RunFromJson((*runs)[i], r, why)) {
      error = "run " + std::to_string(i + 1) + ": " + why;
      return false;
    }
    out.runs.push_back(std::move(r));
  }
  return true;
}

bool MergeReports(const std::vector<StudyReport>& parts, StudyReport& out, std::string& error) {
  out = StudyReport{};
  for (const auto& p : parts) {
    out.runs.insert(out.runs.end(), p.runs.begin(), p.runs.end());
  }
  // Sorting puts equal seeds side by side, so the pass below finds duplicates by comparing
  // neighbours only.
  std::stable_sort(out.runs.begin(), out.runs.end(),
                   [](const StudyRun& a, const StudyRun& b) { return a.seed < b.seed; });
  for (std::size_t i = 1; i < out.runs.size(); ++i)
    if (out.runs[i].seed == out.runs[i - 1].seed) {
      error = "seed " + std::to_string(out.runs[i].seed) + " is in more than one shard";
      return false;
    }
  return true;
}

int MergeMain(int argc, char** argv) {
  CLI::App cli("Merges the --report-json files of a study's shards into one report, in seed order.",
               "shapegate-sim merge");
  std::vector<std::string> shards;
  std::string outPath;
  cli.add_option("SHARD", shards, "a shard's report (--report-json of a --shard run)")->required();
  cli.add_option("--report-json", outPath, "where the merged report goes")->type_name("FILE")->required();
  // A negative status means carry on; zero or more is the exit code to return at once.
  if (const int status = app::ParseCommandLine(cli, argc, argv); status >= 0) return status;
  std::vector<StudyReport> parts;
  for (const auto& path : shards) {
    StudyReport part;
    std::string error;
    if (!ReadReport(path, part, error)) {
      std::fprintf(stderr, "shapegate-sim merge: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    parts.push_back(std::move(part));
  }
  StudyReport merged;
  std::string error;
  // A failed merge skips the write, so no report with a repeated seed is written.
  if (!MergeReports(parts, merged, error) || !WriteReport(outPath, merged, error)) {
    std::fprintf(stderr, "shapegate-sim merge: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace sim
