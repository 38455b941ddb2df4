// Balancing studies: every run a fresh launch of its own seed, so a study split over processes
// (--jobs) or machines (--shard, merged afterwards) gives the very report of one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::RunProcess;

// Returns the whole file as one string, so that reports can be compared character for character. A
// file that can't be opened reads as an empty string, which is why the tests assert the exit code
// of the writing process first.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Ten runs with seeds 500 to 509. Ten divides evenly neither by 4 jobs nor by 3 shards, so the
// splits below have unequal parts.
const std::vector<std::string> kStudy{"--seed", "500",         "--autoplay", "--runs",
                                      "10",     "--miss-rate", "0.08",       "--offline"};

// RunProcess takes the full command line, so the program's path goes in front. The list is taken
// by value and the caller's stays as it was.
std::vector<std::string> Sim(std::vector<std::string> args) {
  args.insert(args.begin(), SHAPEGATE_SIM_PATH);
  return args;
}

// Works on a copy of the base, so kStudy stays the same for every test that extends it.
std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

TEST(Study, FourJobsGiveTheReportOfOneProcessInSeedOrder) {
  testing_support::TempDir dir;
  const auto one = dir.path() / "one.json", four = dir.path() / "four.json";
  const auto a = RunProcess(Sim(With(kStudy, {"--jobs", "1", "--report-json", one.string()})), 120);
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  const auto b = RunProcess(Sim(With(kStudy, {"--jobs", "4", "--report-json", four.string(), "--report"})), 120);
  ASSERT_EQ(b.exitCode, 0) << b.stderrText;
  // The files must match exactly, so nothing in the JSON may depend on the number of processes or
  // on which of them ends first. The job count is looked for only in the printed report.
  EXPECT_EQ(ReadFile(one), ReadFile(four));
  EXPECT_NE(b.stdoutText.find("Study report: 10 run(s), difficulty Normal, seeds from 500"), std::string::npos)
      << b.stdoutText;
  EXPECT_NE(b.stdoutText.find("4 job(s)"), std::string::npos) << b.stdoutText;

  const auto report = nlohmann::json::parse(ReadFile(one));
  ASSERT_EQ(report["runs"].size(), 10u);
  int withSteps = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    const auto& r = report["runs"][i];
    EXPECT_EQ(r["seed"], 500 + i);
    EXPECT_EQ(r["difficulty"], "Normal");
    EXPECT_EQ(r["normalBest"], 0) << "every run starts from a fresh data folder";
    EXPECT_DOUBLE_EQ(r["startSpeed"].get<double>(), 0.34);
    EXPECT_GE(r["score"].get<int>(), 0);
    EXPECT_GE(r["seconds"].get<double>(), 0.0);
    // Scores of successive steps may repeat but not fall: after a step at 3, another 3 passes (3 >
    // 2) and a 2 fails. No step may lie above the run's final score.
    int last = 0;
    for (const auto& s : r["steps"]) {
      EXPECT_GT(s["score"].get<int>(), last - 1);
      EXPECT_LE(s["score"].get<int>(), r["score"].get<int>());
      last = s["score"];
    }
    withSteps += !r["steps"].empty();
  }
  // Without this the step checks above could pass on ten empty lists.
  EXPECT_GT(withSteps, 0) << "some run reached a speed step";
}

TEST(Study, ShardsMergeToTheWholeAndAStudyIsTheSameRunsAsOneByOne) {
  testing_support::TempDir dir;
  const auto whole = dir.path() / "whole.json";
  ASSERT_EQ(RunProcess(Sim(With(kStudy, {"--report-json", whole.string()})), 120).exitCode, 0);
  std::vector<std::string> merge{SHAPEGATE_SIM_PATH, "merge"};
  // Shards given out of order: the merge puts the runs in seed order.
  for (const int k : {3, 1, 2}) {
    const auto part = dir.path() / ("shard-" + std::to_string(k) + ".json");
    const auto r = RunProcess(Sim(With(kStudy, {"--shard", std::to_string(k) + "/3", "--report-json", part.string()})));
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    merge.push_back(part.string());
  }
  const auto merged = dir.path() / "merged.json";
  // The merge takes the shard files as plain arguments and the target after --report-json, so the
  // target is added once all three shards are in the list.
  merge.insert(merge.end(), {"--report-json", merged.string()});
  const auto m = RunProcess(merge);
  ASSERT_EQ(m.exitCode, 0) << m.stderrText;
  EXPECT_EQ(ReadFile(merged), ReadFile(whole));

  // One run of the study played alone, as a designer would check it.
  const auto single = dir.path() / "single.json";
  ASSERT_EQ(RunProcess(Sim({"--seed", "503", "--autoplay", "--runs", "1", "--miss-rate", "0.08", "--offline",
                            "--report-json", single.string()}))
                .exitCode,
            0);
  // Seed 503 is entry 3 of the whole study, since 503 - 500 = 3. The entries are equal only if a
  // run takes nothing over from the runs before it.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(single))["runs"][0], nlohmann::json::parse(ReadFile(whole))["runs"][3]);
}

TEST(Study, AScenarioPlaysBeforeEveryRunAndItsStoreGivesTheBestScoreCase) {
  testing_support::TempDir dir;
  const auto out = dir.path() / "best.json";
  const auto r = testing_support::RunSim(
      {"--seed", "9", "--autoplay", "--runs", "3", "--miss-rate", "0.1", "--offline", "--report-json", out.string()},
      "store int BEST_SCORE 25\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const auto report = nlohmann::json::parse(ReadFile(out));
  ASSERT_EQ(report["runs"].size(), 3u);
  for (const auto& run : report["runs"]) {
    EXPECT_EQ(run["normalBest"], 25);
    // A run that failed early may have no step with index 1, and then there is nothing to check
    // for it.
    for (const auto& s : run["steps"])
      if (s["index"] == 1) {
        EXPECT_EQ(s["score"], 10) << "a best of 20 or more plays the second Normal table";
      }
  }
}

// The text is the whole content of the shard file, and the words are a fragment of the expected
// message.
struct BadMerge {
  const char* name;
  const char* text;
  const char* words;
};

TEST(Study, AMergeRefusesWhatNoShardWritesWithOneLine) {
  testing_support::TempDir dir;
  // A complete, valid run. It is used at the end, where only its being given twice may cause the
  // refusal.
  const std::string run = R"({"seed":1,"difficulty":"Normal","normalBest":0,"score":4,"startSpeed":0.34,)"
                          R"("steps":[],"seconds":9.5,"limited":false})";
  // Some cases lack later fields too, so the message must name the first problem: the negative
  // score is reported although startSpeed is also missing. Runs are numbered from 1 in the
  // messages, so entry 0 is "run 1".
  const BadMerge cases[] = {
      {"not-json", "{runs", "not a JSON object"},
      {"no-runs", R"({"games":[]})", "no 'runs' list"},
      {"seed-text", R"({"runs":[{"seed":"1"}]})", "run 1: 'seed'"},
      {"negative-score", R"({"runs":[{"seed":1,"difficulty":"Normal","normalBest":0,"score":-3}]})", "'score'"},
      {"bad-step",
       R"({"runs":[{"seed":1,"difficulty":"Normal","normalBest":0,"score":4,"startSpeed":0.34,)"
       R"("seconds":1,"limited":false,"steps":[{"score":3}]}]})",
       "a speed step: 'index'"},
  };
  for (const auto& c : cases) {
    const auto path = dir.path() / (std::string(c.name) + ".json");
    std::ofstream(path) << c.text;
    const auto r =
        RunProcess({SHAPEGATE_SIM_PATH, "merge", path.string(), "--report-json", (dir.path() / "out.json").string()});
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_NE(r.stderrText.find(c.words), std::string::npos) << c.name << ": " << r.stderrText;
    // Counting newlines holds the whole error output to one line, not just the matching part.
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  }
  // The same shard twice is a seed in two shards.
  const auto good = dir.path() / "good.json";
  std::ofstream(good) << R"({"runs":[)" << run << "]}";
  const auto twice = RunProcess(
      {SHAPEGATE_SIM_PATH, "merge", good.string(), good.string(), "--report-json", (dir.path() / "o").string()});
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_NE(twice.stderrText.find("seed 1 is in more than one shard"), std::string::npos) << twice.stderrText;
  // A refused merge must not leave a report behind that could be taken for a result.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "o"));
}

TEST(Study, BadStudyOptionsAreRefused) {
  testing_support::TempDir dir;
  const std::string never = (dir.path() / "never").string();
  // Shards count from 1, so 0/3 and 4/3 lie just outside the range on either side. The last three
  // lists pair options that are refused together, such as one trace file with two jobs.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--autoplay", "--runs", "2", "--shard", "0/3"},
           {"--autoplay", "--runs", "2", "--shard", "4/3"},
           {"--autoplay", "--runs", "2", "--shard", "x"},
           {"--autoplay", "--runs", "2", "--jobs", "0"},
           {"--autoplay", "--runs", "2", "--jobs", "2", "--trace", never},
           {"--autoplay", "--runs", "2", "--report-json", never, "--data-dir", "/tmp"},
           {"--offline", "--content-url", "http://127.0.0.1:1", "--autoplay"}}) {
    const auto r = RunProcess(Sim(args), 30);
    // Wrong options end with 2, whereas a merge that refuses a file's content ends with 1.
    EXPECT_EQ(r.exitCode, 2) << args.back() << r.stderrText;
  }
}

}  // namespace
