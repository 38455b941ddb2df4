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

// Builds a recording with one run whose inputs fall on frames 0, 1, 2 and so on. The run is ten
// frames longer than its input count, so no input lies past its end: the default 3 inputs give 13
// frames.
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

// A daily run: its figure path, of `day`.
game::Recording DailyOf(int score, int day) {
  // Starts from RunOf and hangs a path on its run. The path repeats the run's score and the
  // recording's content string, so the two agree.
  game::Recording r = RunOf(score);
  auto path = std::make_shared<game::FigurePath>();
  path->day = day;
  path->score = score;
  path->content = "0123456789abcdef";
  // Each point starts with its time and ends with its shape. The times rise from point to point,
  // and the refusal test below edits these very values in their written form.
  path->points = {{0.0f, 0.0f, 10.0f, 0.0f, game::SHAPE::SPHERE},
                  {1.0f, 0.0f, 0.0f, 0.0f, game::SHAPE::SPHERE},
                  {2.345f, -3.25f, 0.0f, -1.125f, game::SHAPE::TRIANGLE},
                  {4.5f, -7.0f, 0.0f, -2.0f, game::SHAPE::RECTANGLE}};
  r.runs.back().path = std::move(path);
  return r;
}

// Gives the score of the file's last run, or -1 when it can't be read as a recording. The tests
// keep only positive scores, so -1 can't pass for one.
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
  // In the third case 9 then 4 leaves 4 as the last run and 9 as the best, since the last file
  // follows every run and the best file only a higher score.
  const Case cases[] = {
      {"one run", {5}, 5, 5},
      {"a better run replaces the best", {5, 9}, 9, 9},
      {"a worse run leaves the best", {9, 4}, 4, 9},
      {"an equal run leaves the first best", {6, 6, 2}, 2, 6},
  };
  for (const auto& c : cases) {
    // A new folder for each case, or the best of one case would stand against the runs of the
    // next.
    testing_support::TempDir dir;
    const auto folder = dir.path() / "replays";
    {
      RunKeeper keeper(folder);
      for (const int s : c.scores) {
        ASSERT_TRUE(keeper.Keep("normal", RunOf(s), s));
        // Waits for this run to be dealt with before the next is handed in, so the runs are judged
        // one at a time.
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
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // keeper starts.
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
  // Each name breaks the accepted form in its own way: empty, a path, a capital, a space, a dot or
  // a hyphen. Keep answers false at once.
  for (const char* name : {"", "../normal", "Normal", "normal/x", "nor mal", "normal.replay", "a-b"})
    EXPECT_FALSE(keeper.Keep(name, RunOf(1), 1)) << name;
  // Well past the bound: a long session of presses.
  EXPECT_TRUE(keeper.Keep("normal", RunOf(50, 40000), 50));
  // Keep accepted the long run because its name is good; it is dropped later. Without this wait,
  // missing files could just mean the work was still pending.
  ASSERT_TRUE(keeper.Flush(std::chrono::seconds(30)));
  EXPECT_FALSE(std::filesystem::exists(RunKeeper::LastFile(folder, "normal")));
  EXPECT_FALSE(std::filesystem::exists(RunKeeper::BestFile(folder, "normal")));
  std::size_t files = 0;
  // Counts what lies directly in the temporary folder, where "../normal" would have landed. Only
  // replays/ itself may be there.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_LE(files, 1u) << "nothing written outside replays/";
}

TEST(RunKeeper, TodaysBestDailyRunKeepsItsPathAndABestOfAnotherDayGivesWay) {
  testing_support::TempDir dir;
  const auto folder = dir.path() / "replays";
  RunKeeper keeper(folder);
  // On day 100, 4 doesn't displace 9. On day 101, 3 does although it is lower, because the 9
  // belongs to another day; then 2 loses to 3 and 7 beats it.
  const struct {
    int score, day, best;  // the best kept after this run
  } runs[] = {{9, 100, 9}, {4, 100, 9}, {3, 101, 3}, {2, 101, 3}, {7, 101, 7}};
  for (const auto& r : runs) {
    ASSERT_TRUE(keeper.Keep("daily", DailyOf(r.score, r.day), r.score));
    ASSERT_TRUE(keeper.Flush(std::chrono::seconds(30)));
    EXPECT_EQ(ScoreIn(RunKeeper::BestFile(folder, "daily")), r.best) << "after " << r.score << " on " << r.day;
  }
  // The best read back on the keeper's thread, its path as it was kept.
  std::shared_ptr<const game::FigurePath> read;
  // The callback fills a local variable from another thread, so the Flush after it must finish
  // before the variable is read or goes out of scope. Copying the shared pointer keeps the path
  // alive after the recording is gone.
  ASSERT_TRUE(keeper.ReadBest("daily", [&read](game::Recording best) { read = best.runs.back().path; }));
  ASSERT_TRUE(keeper.Flush(std::chrono::seconds(30)));
  ASSERT_NE(read, nullptr);
  const auto kept = DailyOf(7, 101).runs.back().path;
  EXPECT_EQ(read->day, 101);
  EXPECT_EQ(read->score, 7);
  EXPECT_EQ(read->content, kept->content);
  ASSERT_EQ(read->points.size(), kept->points.size());
  for (std::size_t i = 0; i < kept->points.size(); ++i) {
    // The numbers have been through text and back, so they are compared within a thousandth; the
    // shape must match exactly.
    EXPECT_NEAR(read->points[i].t, kept->points[i].t, 1e-3) << i;
    EXPECT_NEAR(read->points[i].x, kept->points[i].x, 1e-3) << i;
    EXPECT_NEAR(read->points[i].y, kept->points[i].y, 1e-3) << i;
    EXPECT_NEAR(read->points[i].z, kept->points[i].z, 1e-3) << i;
    EXPECT_EQ(read->points[i].shape, kept->points[i].shape) << i;
  }
  // Nothing kept for a mode: nothing handed over.
  bool called = false;
  // A good name with no best file is still accepted, but its callback is never run. A bad name is
  // refused by the call itself.
  ASSERT_TRUE(keeper.ReadBest("easy", [&called](game::Recording) { called = true; }));
  EXPECT_FALSE(keeper.ReadBest("../daily", [&called](game::Recording) { called = true; }));
  ASSERT_TRUE(keeper.Flush(std::chrono::seconds(30)));
  EXPECT_FALSE(called);
}

TEST(RunKeeper, AFigurePathThatIsNotOneTheGameWritesIsRefused) {
  const std::string good = game::RecordingJson(DailyOf(5, 100));
  game::Recording out;
  std::string error;
  // The unedited text has to parse first, so that each refusal below can be put down to its one
  // edit.
  ASSERT_TRUE(game::ParseRecording(good, out, error)) << error;
  ASSERT_NE(out.runs.back().path, nullptr);
  const struct {
    const char* name;
    const char* from;
    const char* to;
  } cases[] = {
      {"a shape the game has not", "-1.125,1]", "-1.125,3]"},
      {"time going back", "[2.345,", "[0.5,"},
      {"a day before 1970", "\"day\":100", "\"day\":-1"},
      {"a point of four numbers", "[4.5,-7.0,0.0,-2.0,2]", "[4.5,-7.0,0.0,2]"},
      {"a coordinate out of any road", "-7.0,", "1e30,"},
      {"no points", "\"points\":[", "\"pints\":["},
  };
  // Every case edits a new copy of the good text. For example, turning the third point's time from
  // 2.345 to 0.5 puts it before the second point's 1.0.
  for (const auto& c : cases) {
    std::string text = good;
    const auto at = text.find(c.from);
    // The edits rely on the exact way the numbers are written. If that changes, the test stops
    // here instead of parsing an unedited copy.
    ASSERT_NE(at, std::string::npos) << c.name << ": " << text;
    text.replace(at, std::string(c.from).size(), c.to);
    error.clear();
    EXPECT_FALSE(game::ParseRecording(text, out, error)) << c.name;
    // The message must name the figure path, so a refusal for some other reason doesn't count.
    EXPECT_NE(error.find("figure path"), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
