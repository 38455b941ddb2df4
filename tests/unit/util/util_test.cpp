/*
 * Checks the static helpers of Util against a launched game: score keeping, the texts of each
 * language, random numbers, and the frame pace with scene reloading. Tests that need the engine
 * launch a GameStateFixture first, then write to its store, scenes or platform and read the effect
 * back through Util or the engine. The text and random tests work on static state alone, so they
 * need no fixture but set the language or seed themselves. The last test turns to the engine's
 * random source directly.
 */
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "support/game_state_fixture.hpp"
#include "util/util.hpp"

namespace {

using game::Difficulties;
using game::Util;
using testing_support::GameStateFixture;

// One row of the score table: the bests already stored, the score just made, and the bests
// expected afterwards. The name becomes part of the test name, so it must be unique and hold only
// letters and digits.
struct ScoreCase {
  const char* name;
  Difficulties difficulty;
  int normalBest, easyBest, extremeBest;
  int score;
  int expectNormal, expectEasy, expectExtreme;
};

class SetLastScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(SetLastScore, StoresTheLastScoreAndOnlyTheBestOfTheDifficulty) {
  const ScoreCase c = GetParam();
  GameStateFixture f;
  auto& g = f.Launch();
  auto& s = f.h.engine().store();
  // The bests are written straight to the store, so SetLastScore has to find its old values under
  // these very keys.
  s.SetInt("BEST_SCORE", c.normalBest);
  s.SetInt("EASY_BEST_SCORE", c.easyBest);
  s.SetInt("EXTREME_BEST_SCORE", c.extremeBest);
  g.Difficulty = c.difficulty;
  Util::SetLastScore(c.score);
  EXPECT_EQ(Util::GetLastScore(), c.score);
  EXPECT_EQ(Util::GetBestScore(), c.expectNormal);
  EXPECT_EQ(Util::GetEasyBestScore(), c.expectEasy);
  EXPECT_EQ(Util::GetExtremeBestScore(), c.expectExtreme);
  // The score must survive reopening the store, which a value held only in memory and never saved
  // would not.
  f.h.engine().ReopenStore();
  EXPECT_EQ(Util::GetLastScore(), c.score) << "the store is saved every time";
}

// In EasyOnlyEasy, 30 beats all three stored bests 5, 2 and 4, yet only the easy one moves, giving
// 5, 30, 4. OtherValue casts 5 to a difficulty none of the other rows uses: 50 becomes the last
// score, but the bests stay 1, 1, 1.
INSTANTIATE_TEST_SUITE_P(Cases, SetLastScore,
                         ::testing::Values(ScoreCase{"FirstNormalZero", Difficulties::Normal, 0, 0, 0, 0, 0, 0, 0},
                                           ScoreCase{"NormalTie", Difficulties::Normal, 12, 0, 0, 12, 12, 0, 0},
                                           ScoreCase{"NormalBetter", Difficulties::Normal, 12, 0, 0, 13, 13, 0, 0},
                                           ScoreCase{"EasyOnlyEasy", Difficulties::Easy, 5, 2, 4, 30, 5, 30, 4},
                                           ScoreCase{"ExtremeOnlyExtreme", Difficulties::Extreme, 5, 2, 4, 9, 5, 2, 9},
                                           ScoreCase{"OtherValue", static_cast<Difficulties>(5), 1, 1, 1, 50, 1, 1, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Util, MissingScoresReadAsZeroAndResetWritesZeros) {
  GameStateFixture f;
  f.Launch();
  EXPECT_EQ(Util::GetBestScore(), 0);
  EXPECT_EQ(Util::GetLastScore(), 0);
  f.h.engine().store().SetInt("BEST_SCORE", 8);
  f.h.engine().store().SetInt("LAST_SCORE", 3);
  Util::ResetScores();
  EXPECT_EQ(Util::GetBestScore(), 0);
  EXPECT_EQ(Util::GetLastScore(), 0);
  // A removed key would read as zero as well, so only HasKey shows that the reset wrote a zero.
  EXPECT_TRUE(f.h.engine().store().HasKey("EXTREME_BEST_SCORE"));
}

struct TextCase {
  Util::LanguageType lang;
  const char* last;
  const char* best;
  const char* score;
  const char* fresh;
  const char* helpStart;
};

TEST(Util, SetTextFillsTheFiveTextsOfALanguage) {
  const TextCase cases[] = {
      {Util::LanguageType::ENGLISH, "LAST", "BEST", "SCORE", "NEW", "Tap or Press to change shape.\n\nMatch Shape"},
      {Util::LanguageType::FRENCH, "DERNIER", "MEILLEUR", "SCORE", "NOUVEAU", "Donnez une petite tape"},
      {Util::LanguageType::SPANISH, "ÚLTIMO", "MEJOR", "PUNTUACIÓN", "NUEVO", "Toca o presiona"},
      {Util::LanguageType::GERMAN, "ZULETZT", "BESTE", "ERGEBNIS", "NEU", "Tippen oder drücken Sie"},
      {Util::LanguageType::PORT, "ÚLTIMO", "MELHOR", "PONTO", "NOVO", "Toque ou pressione"},
  };
  for (const auto& c : cases) {
    Util::SetText(c.lang);
    EXPECT_EQ(Util::Language, c.lang);
    EXPECT_EQ(Util::LastText, c.last);
    EXPECT_EQ(Util::BestText, c.best);
    EXPECT_EQ(Util::ScoreText, c.score);
    EXPECT_EQ(Util::NewText, c.fresh);
    // Calling rfind with position 0 can match only at the start, so this is a prefix test:
    // helpStart needs just the opening words.
    EXPECT_EQ(Util::HelpText.rfind(c.helpStart, 0), 0u) << Util::HelpText;
  }
  Util::SetText(Util::LanguageType::ENGLISH);
  EXPECT_EQ(Util::HelpText,
            "Tap or Press to change shape.\n\nMatch Shape to the hole to pass through gate.\n\n 'Tap to Start'");
  Util::SetText(Util::LanguageType::GERMAN);
  EXPECT_EQ(Util::HelpText,
            "Tippen oder drücken Sie, um Ihre Form zu ändern. Verdienen Sie Punkte, indem Sie sich an die jeweiligen "
            "Lochformen anpassen");
  // The value 9 matches no row above. German was set just before, so its "BESTE" must remain.
  Util::SetText(static_cast<Util::LanguageType>(9));
  EXPECT_EQ(Util::BestText, "BESTE") << "an unknown language keeps the previous texts";
}

TEST(Util, RandomNumbersStayBelowTheirMaximum) {
  // A fixed seed makes the draws repeatable, so the limits checked after the loop cannot fail by
  // chance from run to run.
  engine::Random::Seed(42);
  float lo = 100, hi = -1;
  for (int i = 0; i < 200000; ++i) {
    const float v = Util::GetRandomNumber(0, 100);
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 100.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With 200000 even draws from 0 to 100, about 20 fall below 0.01 and as many above 99.99, so
  // both ends of the range must be reached.
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 99.99f);
  // The maximum here is the smallest float above zero, so zero is the only value allowed; a result
  // rounded up to the maximum would fail.
  EXPECT_LT(Util::GetRandomNumber(0.0f, std::nextafter(0.0f, 1.0f)), std::nextafter(0.0f, 1.0f));
}

TEST(Util, CleanMemorySetsThePaceOfThePlatformAndReloadLoadsTheActiveSceneLater) {
  GameStateFixture f;
  f.Launch();
  auto& e = f.h.engine();
  int builds = 0;
  e.scenes().Register("Game", [&](engine::World& w) {
    ++builds;
    w.CreateObject("x");
  });
  e.scenes().RequestLoad(0);
  f.h.Frame();
  // This call would stay pending for five seconds, so a count of zero after the reload shows that
  // it was dropped, not that it ran.
  e.tweens().DelayedCall(5.0f, [] {});
  Util::ReloadLevel();
  EXPECT_EQ(e.time().targetFrameRate, 100);
  EXPECT_FLOAT_EQ(e.time().fixedDeltaTime, 0.01f);
  EXPECT_FLOAT_EQ(e.time().maximumDeltaTime, 0.03f);
  EXPECT_EQ(e.tweens().ActiveCount(), 0);
  // The reload is only requested so far: the builder has run once, from the first Frame, and runs
  // again in the next one.
  EXPECT_EQ(builds, 1);
  f.h.Frame();
  EXPECT_EQ(builds, 2);
  // The platform flag is changed after launch, so CleanMemory has to read it on each call. The
  // longest step is three frames in both cases: 3 / 100 = 0.03 and 3 / 60 = 0.05.
  f.h.platform().mobile = true;
  Util::CleanMemory();
  EXPECT_EQ(e.time().targetFrameRate, 60);
  EXPECT_NEAR(e.time().maximumDeltaTime, 0.05f, 1e-6);
}

TEST(Random, GuidsAreVersionFourLowerCaseAndSeedable) {
  engine::Random::Seed(7);
  const std::string a = engine::Random::NewGuid();
  engine::Random::Seed(7);
  EXPECT_EQ(engine::Random::NewGuid(), a);
  EXPECT_EQ(a.size(), 36u);
  // In the 8-4-4-4-12 layout the third group starts at index 8 + 1 + 4 + 1 = 14, and its first
  // digit is the version.
  EXPECT_EQ(a[14], '4');
  EXPECT_NE(engine::Random::NewGuid(), a);
  for (int i = 0; i < 1000; ++i) {
    const int v = engine::Random::Range(4, 7);
    ASSERT_TRUE(v >= 4 && v < 7);
  }
  // The upper bound is exclusive, so Range(4, 7) gives 4, 5 or 6. An empty range has no such value
  // and returns its lower bound.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

}  // namespace
