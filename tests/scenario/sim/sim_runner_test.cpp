/*
 * Runs the simulator as a child process on short scenarios and bot runs, then judges it from
 * outside by its exit code, its trace lines picked by kind, and its stdout and stderr text. The
 * first tests follow good launches and the autoplay report. The last two cover refusals, where a
 * wrong scenario command has to name its line and a wrong option has to end with code 2. No test
 * relies on another, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::RunSim;

TEST(SimRunner, LaunchesTheGameAndTracesScenesStoreAndLog) {
  const auto r = RunSim({"--seed", "5"}, "launch\nuntil scene=Game timeout 30\nframes 3\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const auto scenes = r.Of("scene");
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "Loading");
  EXPECT_EQ(scenes[1]["name"], "Game");
  bool firstRunLogged = false;
  for (const auto& l : r.Of("log")) firstRunLogged |= l["text"] == "Running for the first time!";
  EXPECT_TRUE(firstRunLogged);
  bool launchCounted = false;
  for (const auto& s : r.Of("store")) launchCounted |= s["key"] == "savedFirstRun" && s["value"] == 1;
  EXPECT_TRUE(launchCounted);
  for (const auto& line : r.trace) {
    ASSERT_TRUE(line.contains("frame") && line.contains("t") && line.contains("kind")) << line.dump();
  }
}

TEST(SimRunner, StoredValuesPlayAnEarlierLaunch) {
  testing_support::TempDir data;
  // The store lines come before launch, so the game starts with a count of 4 and a known player.
  // It counts itself as launch 5 and must not log a first run.
  const auto r = RunSim({"--data-dir", data.path().string()},
                        "store int savedFirstRun 4\nstore text userguid "
                        "0a0a0a0a-1111-4222-8333-444444444444\nlaunch\nuntil scene=Game timeout 30\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  bool fifth = false;
  for (const auto& s : r.Of("store")) fifth |= s["key"] == "savedFirstRun" && s["value"] == 5;
  EXPECT_TRUE(fifth);
  for (const auto& l : r.Of("log")) EXPECT_NE(l["text"], "Running for the first time!");
}

TEST(SimRunner, AutoplayReportsEveryRunWithItsSpeedStepsAndWhatTheProcessHolds) {
  const auto r = RunSim(
      {"--seed", "11", "--autoplay", "--runs", "3", "--difficulty", "Easy", "--miss-rate", "0.1", "--report"}, "", 120);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  int gameLoads = 0;
  for (const auto& s : r.Of("scene")) gameLoads += s["name"] == "Game";
  // The first menu load plus one reload after each of the 3 runs makes 4.
  EXPECT_EQ(gameLoads, 4) << "each run is a scene load through game over and reload";
  int fails = 0;
  for (const auto& g : r.Of("gate")) fails += g["result"] == "fail";
  EXPECT_EQ(fails, 3);
  for (const char* line : {"Autoplay report: 3 run(s), difficulty Easy, seed 11", "run 1: score ", "run 3: score ",
                           "start 0.38 s/block", "x real time)", "live scene objects ", "resident memory "})
    EXPECT_NE(r.stdoutText.find(line), std::string::npos) << line << "\n" << r.stdoutText;
  // A run that got to 3 points shows the first Easy step.
  bool reachedThree = false;
  // Whether the bot gets to 3 points hangs on its misses, so the step from 0.38 to 0.36 is
  // demanded only if a score of 3 was traced.
  for (const auto& s : r.Of("score")) reachedThree |= s["value"] == 3;
  if (reachedThree) {
    EXPECT_NE(r.stdoutText.find("; 3 -> 0.36"), std::string::npos) << r.stdoutText;
  }
}

struct BadCase {
  // The line counts from 1 within the scenario, and the words are a fragment of the message, not
  // all of it.
  const char* scenario;
  int line;
  const char* words;
};

TEST(SimRunner, ABadCommandStopsWithItsLineAndANonZeroExit) {
  const BadCase cases[] = {
      {"launch\nframes 2\njump\n", 3, "unknown command 'jump'"},
      {"launch\nframes two\n", 2, "whole number"},
      {"frames 3\n", 1, "launch"},
      {"launch\nuntil\n", 2, "argument"},
      {"launch\nfocus sideways\n", 2, "up, down, left or right"},
      {"launch\nkey f11\n", 2, "unknown key"},  // the window's own key, never the game's
      {"launch\nkey hyper\n", 2, "unknown key"},
      {"launch\npad z\n", 2, "unknown pad button"},
      {"launch\npad a sega\n", 2, "pad kind"},
      {"launch\nmouse left\n", 2, "the left button is the pointer"},
      {"launch\nframes 3\nclick OnClickNothing\n", 3, "OnClickNothing"},
      {"launch\nuntil scene=Nowhere timeout 0.3\n", 2, "timed out"},
      {"launch\nset FIRETV true\n", 2, "before launch"},
      {"launch\ntap twice\n", 2, "'tap' takes 0 argument(s), got 1"},
      {"store int savedFirstRun\n", 1, "'store' takes 3 argument(s), got 2"},
      {"launch\nuntil scene=Game timeout\n", 2, "until takes KIND[=VALUE] [timeout SECONDS]"},
  };
  for (const auto& c : cases) {
    const auto r = RunSim({}, c.scenario, 30);
    EXPECT_NE(r.exitCode, 0) << c.scenario;
    EXPECT_NE(r.stderrText.find(":" + std::to_string(c.line) + ":"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find(c.words), std::string::npos) << r.stderrText;
  }
}

TEST(SimRunner, BadOptionsAreRefused) {
  // The scenario itself is valid, so only the options can cause the refusal.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--difficulty", "Hard"}, {"--miss-rate", "2"}, {"--seed", "x"}, {"--set", "=1"}, {"--bogus"}}) {
    const auto r = RunSim(args, "launch\n", 30);
    EXPECT_EQ(r.exitCode, 2) << args[0];
  }
}

}  // namespace
