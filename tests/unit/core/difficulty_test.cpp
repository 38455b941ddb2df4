// The difficulty table against the real game: each row's button starts a run of its
// difficulty, with its music and reports, and its run's scores land under its keys.
#include "core/difficulty.hpp"

#include <gtest/gtest.h>

#include "support/menu_fixture.hpp"
#include "util/util.hpp"

using game::Difficulties;
using game::DifficultyRow;
using menu_test::MenuFixture;

namespace {

TEST(DifficultyTable, EveryRowStartsItsRunAndKeepsItsScoresUnderItsKeys) {
  ASSERT_EQ(game::DifficultyRows().size(), 3u);
  for (const DifficultyRow& row : game::DifficultyRows()) {
    SCOPED_TRACE(row.name);
    // A new fixture for each row starts with no scores, so one found under another row's key can
    // only come from this run.
    MenuFixture f;
    f.Launch();
    ASSERT_TRUE(f.WaitPressable(row.startButton));
    // The mark is taken before the press, so the checks below see only what the press caused.
    std::size_t from = f.Mark();
    ASSERT_TRUE(f.PressButton(row.startButton, 0));
    EXPECT_EQ(f.state().Difficulty, row.difficulty);
    const auto music = f.Since(from, "music");
    ASSERT_FALSE(music.empty());
    // The last music message counts, since others may come before it when the track changes.
    EXPECT_EQ(music.back()["op"], "play");
    EXPECT_EQ(music.back()["index"], row.musicTrack);
    const auto starts = f.ReportsSince(from);
    EXPECT_NE(std::find(starts.begin(), starts.end(), std::string("ga screen ") + row.unlockedScreen), starts.end());

    // The score differs by row: 7 for Easy, 8 for Extreme and 9 for Normal.
    const int score = 7 + static_cast<int>(row.difficulty);
    from = f.Mark();
    f.EndRun(score);
    // The best of this difficulty only, and its own top-four table.
    for (const DifficultyRow& other : game::DifficultyRows())
      EXPECT_EQ(f.h.engine().store().GetInt(other.bestScoreKey, 0), &other == &row ? score : 0) << other.name;
    EXPECT_EQ(game::Util::GetBestScoreOf(row.difficulty), score);
    const std::string top = f.h.engine().store().GetString(row.topScoresKey, "");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It fixes the key and the first entry and leaves the lower places open.
    EXPECT_EQ(top.rfind(std::string("{\"") + row.topScoresKey + "\":[{\"id\":\"0\",\"score\":\"" +
                            std::to_string(score) + "\"}",
                        0),
              0u)
        << top;
    // The row holds a pointer to a member of the game state, which picks out this difficulty's own
    // table.
    EXPECT_EQ((f.state().*(row.topScores))[0], score);
    const auto results = f.ReportsSince(from);
    EXPECT_NE(std::find(results.begin(), results.end(), std::string("ga event ") + row.gameOverEvent), results.end());
  }
}

TEST(DifficultyTable, LookUpsByValueAndNameAndOutsideTheThree) {
  for (const DifficultyRow& row : game::DifficultyRows()) {
    // Addresses are compared, not contents: the look-ups must hand out the table's own rows, not
    // copies.
    EXPECT_EQ(game::FindDifficulty(row.difficulty), &row);
    EXPECT_EQ(&game::DifficultyOrNormal(row.difficulty), &row);
    EXPECT_EQ(game::FindDifficultyNamed(row.name), &row);
    // The track number is the enum value itself, so renumbering the difficulties would also change
    // their music.
    EXPECT_EQ(game::MusicTrackOf(row.difficulty), static_cast<int>(row.difficulty));
  }
  // Stored values: Normal is 2, not 1.
  EXPECT_STREQ(game::FindDifficulty(static_cast<Difficulties>(2))->name, "Normal");
  EXPECT_STREQ(game::FindDifficulty(static_cast<Difficulties>(1))->name, "Extreme");
  // For a value with no row, one look-up gives null, which the caller must check, while the other
  // falls back to Normal and can be used directly.
  const auto outside = static_cast<Difficulties>(5);
  EXPECT_EQ(game::FindDifficulty(outside), nullptr);
  EXPECT_STREQ(game::DifficultyOrNormal(outside).name, "Normal");
  EXPECT_EQ(game::FindDifficultyNamed("normal"), nullptr) << "names are matched exactly";
  EXPECT_EQ(game::FindDifficultyNamed(""), nullptr);
}

}  // namespace
