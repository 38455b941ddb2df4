// The game keeps the last and the best run of each way of playing in replays/: written off the
// frame thread as whole files, the best replaced only by a higher score (or when what stands
// there is not a replay the game wrote), a session too long for a replay not kept, and a name
// that is not the game's own refused before anything touches the disk.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "replay/run_keeper.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::RunKeeper;

game::Recording RunOf(int score, std::size_t inputs = 3) {
  game::Recording r;
  r.game = "test";
  r.content = "0123456789abcdef";
  game::RecordedRun run;
  run.seed = 7;
  run.difficulty = "Normal";
  run.score = score;
  run.frames = static_cast<int>(inputs) + 10;
  for (std::size_t i = 0; i < inputs; ++i) {
    game::RecordedInput in;
    in.frame = static_cast<int>(i);
    in.flags = game::RecordedInput::kMouseDown;
    run.inputs.push_back(in);
  }
  r.runs.push_back(run);
  return r;
}

int ScoreIn(const std::filesystem::path& file) {
  game::Recording r;
  std::string error;
  return game::ReadRecording(file.string(), r, error) ? r.runs.back().score : -1;
}

TEST(RunKeeper, KeepsTheLastRunAndTheBestOfEachMode) {
  struct Case {
    const char* name;
    std::vector<int> scores;  // runs of "normal", in order
    int last, best;
  };
  const Case cases[] = {
      {"one run", {5}, 5, 5},
      {"a better run replaces the best", {5, 9}, 9, 9},
      {"a worse run leaves the best", {9, 4}, 4, 9},
      {"an equal run leaves the first best", {6, 6, 2}, 2, 6},
  };
  for (const auto& c : cases) {
    testing_support::TempDir dir;
    const auto folder = dir.path() / "replays";
    {
      RunKeeper keeper(folder);
      for (const int s : c.scores) {
        ASSERT_TRUE(keeper.Keep("normal", RunOf(s), s));
        ASSERT_TRUE(keeper.Flush(std::chrono::seconds(30))) << c.name;
      }
    }
    EXPECT_EQ(ScoreIn(RunKeeper::LastFile(folder, "normal")), c.last) << c.name;
    EXPECT_EQ(ScoreIn(RunKeeper::BestFile(folder, "normal")), c.best) << c.name;
    EXPECT_FALSE(std::filesystem::exists(RunKeeper::LastFile(folder, "normal").string() + ".part")) << c.name;
  }
}

TEST(RunKeeper, ModesAreKeptApartAndAForeignBestGivesWay) {
  testing_support::TempDir dir;
  const auto folder = dir.path() / "replays";
  std::filesystem::create_directories(folder);
  std::ofstream(RunKeeper::BestFile(folder, "easy")) << "not a replay";
  {
    RunKeeper keeper(folder);
    keeper.Keep("easy", RunOf(3), 3);
    keeper.Keep("extreme", RunOf(12), 12);
  }  // the keeper writes what was handed in before it goes
  EXPECT_EQ(ScoreIn(RunKeeper::BestFile(folder, "easy")), 3);
  EXPECT_EQ(ScoreIn(RunKeeper::BestFile(folder, "extreme")), 12);
  EXPECT_FALSE(std::filesystem::exists(RunKeeper::LastFile(folder, "normal")));
}

TEST(RunKeeper, NamesNotTheGamesOwnAndSessionsTooLongAreNotKept) {
  testing_support::TempDir dir;
  const auto folder = dir.path() / "replays";
  RunKeeper keeper(folder);
  for (const char* name : {"", "../normal", "Normal", "normal/x", "nor mal", "normal.replay", "a-b"})
    EXPECT_FALSE(keeper.Keep(name, RunOf(1), 1)) << name;
  // Well past the bound: a long session of presses.
  EXPECT_TRUE(keeper.Keep("normal", RunOf(50, 40000), 50));
  ASSERT_TRUE(keeper.Flush(std::chrono::seconds(30)));
  EXPECT_FALSE(std::filesystem::exists(RunKeeper::LastFile(folder, "normal")));
  EXPECT_FALSE(std::filesystem::exists(RunKeeper::BestFile(folder, "normal")));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_LE(files, 1u) << "nothing written outside replays/";
}

}  // namespace
