// The content tool promises an operator a speed progression for each difficulty and best-score
// case of a game-data file; the real game, given the same file, must do exactly that.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "startup/content_check.hpp"
#include "startup/game_data.hpp"
#include "support/game_fixture.hpp"

using namespace gameplay_test;

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The score -> seconds steps the game takes, scoring one point at a time up to `last`: the
// readouts whose table entry moved on (a start check that re-applies the speed in force does
// not move it).
struct Played {
  float start = 0.0f;
  std::vector<game::content::SpeedStep> steps;
};
Played Play(const std::string& gameData, const game::content::SpeedProgression& p, int last) {
  GameFixture f;
  f.h.engine().store().SetInt("BEST_SCORE", p.best);
  f.RecordTrace();
  Played out;
  f.Launch([&](game::GlobalVars& g) { game::GameData::Apply(gameData, g); });
  f.StartRun(p.difficulty);
  out.start = f.gm()->timeToMoveOnOneBlock;
  int index = 0;
  for (int v = 1; v <= last; ++v) {
    const std::size_t from = f.trace.lines.size();
    f.gm()->point(v);
    for (std::size_t i = from; i < f.trace.lines.size(); ++i) {
      const auto& l = f.trace.lines[i];
      if (l["kind"] != "speed" || l["index"].get<int>() <= index) continue;
      index = l["index"].get<int>();
      out.steps.push_back({v, f.gm()->timeToMoveOnOneBlock});
    }
  }
  return out;
}

class ToolMatchesGame : public testing::TestWithParam<const char*> {};

TEST_P(ToolMatchesGame, EveryCaseStartsAndStepsWhereTheToolSays) {
  const std::string path = std::string(SHAPEGATE_SOURCE_DIR) + "/" + GetParam();
  const std::string text = Read(path);
  ASSERT_FALSE(text.empty()) << path;
  const auto progressions = game::content::SpeedProgressions(text);
  ASSERT_FALSE(progressions.empty());
  constexpr int kLast = 320;  // past every milestone of the files, within a test's time
  for (const auto& p : progressions) {
    SCOPED_TRACE(p.name);
    const Played game = Play(text, p, kLast);
    if (p.hasStart) {
      EXPECT_FLOAT_EQ(game.start, p.start) << "the start speed";
    }
    std::vector<game::content::SpeedStep> promised;
    for (const auto& s : p.steps)
      if (s.score <= kLast) promised.push_back(s);
    ASSERT_EQ(game.steps.size(), promised.size());
    for (std::size_t i = 0; i < promised.size(); ++i) {
      EXPECT_EQ(game.steps[i].score, promised[i].score) << "step " << i;
      EXPECT_FLOAT_EQ(game.steps[i].seconds, promised[i].seconds) << "step " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ToolMatchesGame,
                         testing::Values("data/gamedata.json", "tests/fixtures/content/gamedata_numbers.json",
                                         "tests/fixtures/content/gamedata_problems.json"),
                         [](const testing::TestParamInfo<const char*>& file) {
                           std::string name = file.param;
                           name = name.substr(name.find_last_of('/') + 1);
                           name = name.substr(0, name.find('.'));
                           for (char& c : name)
                             if (c == '_') c = 'X';
                           return name;
                         });

}  // namespace
