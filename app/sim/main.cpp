// shapegate-sim: the real game on the headless platform, driven by a scenario file and/or the
// autoplay bot, writing its trace as JSON lines.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "common/common_options.hpp"
#include "engine/core/log.hpp"
#include "engine/net/curl_library.hpp"
#include "sim_runner.hpp"
#include "study.hpp"

int main(int argc, char** argv) {
  engine::CurlLibrary::HoldBackUnusedTls();
  // The merge command is taken before the parser is built, because its words are not options of
  // the parser below. Passing argv + 1 puts "merge" where the program's name would stand.
  if (argc > 1 && std::string(argv[1]) == "merge") return sim::MergeMain(argc - 1, argv + 1);
  sim::Options o;
  app::CommonOptions common;
  CLI::App cli("Runs the real game with no window and writes its trace as JSON lines.", "shapegate-sim");
  app::AddCommonOptions(cli, common, app::kSetOption | app::kDataDirOption | app::kSizeOption | app::kVerboseOption,
                        "settings store folder (default: a fresh temporary folder)");
  cli.add_option("--trace", o.traceFile, "write the trace there (default: standard output)")->type_name("FILE");
  auto* contentOption = cli.add_option("--content-url", o.contentUrl, "content server base URL")->type_name("URL");
  // The two options exclude each other because ApplyContentSource writes the content URL after the
  // offline address, so the URL would win.
  cli.add_flag("--offline", o.offline,
               "make no downloads: every file and picture fails at once and the game plays its embedded content")
      ->excludes(contentOption);
  // The seed is parsed into a local and copied into the options below only if it was given, so
  // that a typed seed of 0 differs from no seed at all.
  std::uint64_t seed = 0;
  auto* seedOption = cli.add_option("--seed", seed, "random seed (default: a fresh one, printed by --report)");
  cli.add_flag("--autoplay", o.autoplay, "let the bot play");
  auto* runsOption = cli.add_option("--runs", o.runs, "with --autoplay: play N runs, each through game over and reload")
                         ->check(CLI::PositiveNumber);
  cli.add_option("--difficulty", o.difficulty, "Easy, Normal or Extreme (default Normal)")
      ->check(CLI::IsMember({"Easy", "Normal", "Extreme"}));
  cli.add_option("--miss-rate", o.missRate, "chance of a wrong shape per gate, 0..1 (default 0)")
      ->check(CLI::Validator(app::FiniteIn(0.0, 1.0), "0..1"));
  cli.add_option("--reaction", o.reaction,
                 "the bot's pace in game seconds: it acts on each new gate after about this long and taps at most "
                 "a third of it apart, so fast roads can beat it (default 0: at once)")
      ->type_name("SECONDS")
      ->check(CLI::Validator(app::FiniteIn(0.0, 5.0), "SECONDS"));
  cli.add_option("--run-limit", o.runLimitSeconds,
                 "simulated seconds of a run, from its start, before a bot that never misses is made to miss "
                 "(default 900)")
      ->type_name("SECONDS")
      ->check(CLI::Validator(app::FiniteIn(0.001, 1e6), "SECONDS"));
  cli.add_flag("--report", o.report, "print a summary of the runs at the end");
  cli.add_option("--record", o.recordFile,
                 "record every run (with --autoplay --runs N, one a run, each a fresh launch) or the scenario's "
                 "session: seed, settings, saved values and the frame of every input")
      ->type_name("FILE");
  auto* replayOption = cli.add_option("--replay", o.replayFile,
                                      "play a --record file back frame by frame and check it went the same way")
                           ->type_name("FILE")
                           ->check(CLI::ExistingFile);
  cli.add_option("--jobs", o.jobs, "a study: play the runs in N processes side by side (the same report as one)")
      ->check(CLI::Range(1, 1024));
  std::string shard;
  auto* shardOption = cli.add_option("--shard", shard,
                                     "a study: play the K-th of N equal shares of the seeds (K from 1; merge the "
                                     "reports with 'shapegate-sim merge')")
                          ->type_name("K/N");
  cli.add_option("--report-json", o.reportJson,
                 "a study: write every run (seed, difficulty, score, speed steps) as JSON, in seed order")
      ->type_name("FILE");
  cli.add_option("SCENARIO", o.scenarioPath, "scenario file, one command a line")->check(CLI::ExistingFile);
  runsOption->needs("--autoplay");
  // A status of 0 or more ends the program here with that status; a negative one means the command
  // line was read and the run goes on.
  if (const int status = app::ParseCommandLine(cli, argc, argv); status >= 0) return status;

  if (seedOption->count() > 0) o.seed = seed;
  // The parser has only stored the text of the shard. ParseShard checks its form here, and a bad
  // one ends with status 2 like the other usage errors below.
  if (shardOption->count() > 0) {
    std::string error;
    o.shard = sim::ParseShard(shard, error);
    if (!o.shard) {
      std::fprintf(stderr, "shapegate-sim: %s\n", error.c_str());
      return 2;
    }
  }
  o.verbose = common.verbose;
  o.dataDir = common.dataDir;
  o.sets = common.sets;
  // Without a size the option stays empty, and Launch then leaves the platform's own display size
  // alone.
  if (common.width > 0) o.screenSize = {static_cast<float>(common.width), static_cast<float>(common.height)};
  engine::Log::SetVerbose(common.verbose);
  // --autoplay by itself plays one run. Next to a scenario a count of 0 is kept, so the scenario
  // decides how long the bot plays and no runs are added after it.
  if (o.autoplay && o.runs == 0 && o.scenarioPath.empty()) o.runs = 1;
  // A recording brings its own seeds, settings, screen size and input, and Run turns to it before
  // anything else. A bot, scenario or record file given with it would be dropped without a word,
  // so the mix is refused.
  if (replayOption->count() > 0 && (o.autoplay || !o.scenarioPath.empty() || !o.recordFile.empty())) {
    std::fprintf(stderr, "shapegate-sim: --replay plays the file alone (no --autoplay, --record or scenario)\n");
    return 2;
  }
  if (o.scenarioPath.empty() && !o.autoplay && o.replayFile.empty()) {
    std::fprintf(stderr, "shapegate-sim: give a SCENARIO file, --autoplay, or both\n");
    std::fprintf(stderr, "Run with --help for more information.\n");
    return 2;
  }
  // The options are moved from, so o must not be read after this line. Returning from main, rather
  // than calling exit, lets the runner's destructor save the store, close the trace and remove its
  // temporary folder.
  sim::SimRunner runner(std::move(o));
  return runner.Run();
}
