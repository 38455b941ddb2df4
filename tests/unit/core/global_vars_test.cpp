/*
 * Checks the game's global state object and what it keeps in the settings store: defaults, server
 * addresses, launch counting, the player's id, switches and the top-four tables. A test builds a
 * fixture, often fills the store, and calls Launch to get the object. SetData then performs the
 * start-up load, while SaveData, SaveHighScores and CheckScores write back. Stored values a test
 * wants loaded must be in place before the loading call, and reopening the store shows what really
 * reached the disk.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/build_settings.hpp"
#include "core/settings_keys.hpp"
#include "engine/core/trace.hpp"
#include "support/game_state_fixture.hpp"

namespace {

using game::Difficulties;
using game::GlobalVars;
using testing_support::GameStateFixture;

// Accepts lower-case hex digits in groups of 8-4-4-4-12 and nothing before or after. The
// expression is static because building a regex is slow, so it is built once.
bool IsGuid(const std::string& s) {
  static const std::regex re("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  return std::regex_match(s, re);
}

TEST(GlobalVars, DefaultsAndCreationRules) {
  GameStateFixture f;
  GlobalVars& g = f.Launch();
  EXPECT_EQ(GlobalVars::Instance(), &g);
  EXPECT_TRUE(GlobalVars::created());
  EXPECT_TRUE(g.gameObject().persistent());
  EXPECT_EQ(g.IsLoading, game::LoadingState::InitLoading);
  EXPECT_EQ(g.Difficulty, Difficulties::Easy);
  EXPECT_EQ(g.versionNumber, 1110002);
  EXPECT_EQ(g.DEFAULTVERSIONUMBER, 1110017);
  EXPECT_EQ(g.ServerMaintenance, "off");
  EXPECT_EQ(g.GADEBUG, "off");
  EXPECT_EQ(g.SERVERFOLDER, "release/");
  EXPECT_EQ(g.EasyScores, (std::array<int, 4>{0, 0, 0, 0}));
  // Normal is 2 and Extreme is 1, which is not the order of hardness. The numbers are fixed here
  // because other tables are indexed by them.
  EXPECT_EQ(static_cast<int>(Difficulties::Normal), 2);
  EXPECT_EQ(static_cast<int>(Difficulties::Extreme), 1);
  // A second state object becomes the instance but is not made persistent again.
  auto& second = f.h.world().CreateObject("Second").AddComponent<GlobalVars>();
  // The newest object takes over Instance() even though the first still exists, so g and
  // Instance() differ from here on.
  EXPECT_EQ(GlobalVars::Instance(), &second);
  EXPECT_FALSE(second.gameObject().persistent());
}

TEST(GlobalVars, ServerUrlsAreJoinedAsTheyStand) {
  GameStateFixture f;
  // No slash is put in when the parts are joined: the base must come without one at its end, and
  // SERVERFOLDER must bring its own.
  game::BuildSettings::Get().CONTENT_BASE_URL = "https://cdn.example.test";
  GlobalVars& g = f.Launch();
  const std::string base = "https://cdn.example.test/android/datafiles/googleplay/plimbyroad/";
  EXPECT_EQ(g.GetAdminURL(), base + "release/plimbyadmin.txt");
  EXPECT_EQ(g.GetDataURL(), base + "release/gamedata04202018.txt");
  // The folder is read at each call, so the change works without a new launch. It also selects
  // another admin file, while the data file keeps its name.
  g.SERVERFOLDER = "debug/";
  EXPECT_EQ(g.GetAdminURL(), base + "debug/plimbyadmintest.txt");
  EXPECT_EQ(g.GetDataURL(), base + "debug/gamedata04202018.txt");
}

TEST(GlobalVars, FirstLaunchThenSecondLaunch) {
  GameStateFixture f;
  GlobalVars& g = f.Launch();
  g.SetData();
  EXPECT_EQ(g.TotalLaunches, 1);
  // Despite its name, this key holds the number of launches, not a yes or no.
  EXPECT_EQ(f.h.engine().store().GetInt("savedFirstRun"), 1);
  EXPECT_TRUE(g.soundsOn);
  EXPECT_TRUE(g.musicOn);
  EXPECT_TRUE(IsGuid(g.UserGUID)) << g.UserGUID;
  EXPECT_TRUE(f.h.platform().keepScreenOn);
  const std::string guid = g.UserGUID;
  // The launch count reaches the disk with the next save (a run start, say).
  g.soundsOn = false;
  g.TotalPlays = 4;
  g.SaveData();

  // After reopening, the values come from what was saved, not from the store's memory.
  f.h.engine().ReopenStore();
  // Set to the opposite of the saved value, so finding it off again proves that SetData loaded it.
  g.soundsOn = true;
  g.SetData();
  EXPECT_EQ(g.TotalLaunches, 2);
  EXPECT_EQ(g.UserGUID, guid) << "a stored id is kept";
  EXPECT_FALSE(g.soundsOn);
  EXPECT_EQ(g.TotalPlays, 4);
}

TEST(GlobalVars, ANewIdOnlyWhenTheStoredOneIsMissingEmptyOrTheTestValue) {
  for (const char* stored : {"", "TEST_GUID"}) {
    GameStateFixture f;
    // With three launches on record this is not a first run, so the new id comes from the check of
    // the stored id alone, and the count goes on to 4.
    f.h.engine().store().SetInt("savedFirstRun", 3);
    f.h.engine().store().SetString("userguid", stored);
    GlobalVars& g = f.Launch();
    g.SetData();
    EXPECT_TRUE(IsGuid(g.UserGUID)) << "stored '" << stored << "'";
    EXPECT_EQ(g.TotalLaunches, 4);
  }
}

TEST(GlobalVars, FirstRunDebugRunsTheFirstRunBranchEveryLaunch) {
  GameStateFixture f;
  // Set before Launch, because the flag is already expected on the object when Launch returns.
  game::SceneValues::Set("FIRSTRUNDEBUG", "true");
  auto& store = f.h.engine().store();
  // Everything stored here differs from a first run's values: nine launches, a well-formed id,
  // sound off and a score of 12. The first-run branch must ignore it all.
  store.SetInt("savedFirstRun", 9);
  store.SetString("userguid", "11111111-2222-4333-8444-555555555555");
  store.SetInt("soundsOn", 0);
  store.SetString("EasyScores", R"({"EasyScores":[{"id":"0","score":"12"}]})");
  GlobalVars& g = f.Launch();
  EXPECT_TRUE(g.FIRSTRUNDEBUG);
  g.SetData();
  EXPECT_EQ(g.TotalLaunches, 1);
  EXPECT_NE(g.UserGUID, "11111111-2222-4333-8444-555555555555");
  EXPECT_TRUE(g.soundsOn);
  EXPECT_EQ(g.EasyScores, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(SavedData, SaveDataWritesTheSettingsAndLoadDataReadsThem) {
  GameStateFixture f;
  GlobalVars& g = f.Launch();
  g.Language = game::Languages::GERMAN;
  g.CurrentColor = 5;
  g.musicOn = false;
  g.UserGUID = "abc";
  g.TotalPlays = 7;
  g.SaveData();
  f.h.engine().ReopenStore();
  auto& s = f.h.engine().store();
  EXPECT_EQ(s.GetInt("Language"), 4);
  // The fallback is the opposite of the expected value, so a key that was never written fails the
  // check instead of passing by default. The next line does the same.
  EXPECT_EQ(s.GetInt("musicOn", 1), 0);
  EXPECT_EQ(s.GetInt("soundsOn", 0), 1);
  EXPECT_EQ(s.GetInt("CurrentColor"), 5);
  EXPECT_EQ(s.GetString("userguid"), "abc");
  EXPECT_EQ(s.GetInt("TotalPlays"), 7);
  // These fields are changed away from what was saved, so LoadData has to bring the old values
  // back.
  g.Language = game::Languages::ENGLISH;
  g.musicOn = true;
  g.soundsOn = false;
  g.LoadData();
  EXPECT_EQ(g.Language, game::Languages::GERMAN);
  EXPECT_FALSE(g.musicOn);
  EXPECT_TRUE(g.soundsOn);
  s.DeleteKey("soundsOn");
  s.SetInt("musicOn", 0);
  g.LoadData();
  EXPECT_TRUE(g.soundsOn) << "a missing switch reads as on";
}

TEST(SavedData, TopScoreTextIsByteForByte) {
  GameStateFixture f;
  GlobalVars& g = f.Launch();
  g.EasyScores = {12, 7, 0, 0};
  g.SaveHighScores();
  EXPECT_EQ(
      f.h.engine().store().GetString("EasyScores"),
      R"({"EasyScores":[{"id":"0","score":"12"},{"id":"1","score":"7"},{"id":"2","score":"0"},{"id":"3","score":"0"}]})");
  // One call writes the other tables too, zeros included. An id is the place in the table, and
  // both numbers are stored as strings.
  EXPECT_EQ(
      f.h.engine().store().GetString("ExtremeScores"),
      R"({"ExtremeScores":[{"id":"0","score":"0"},{"id":"1","score":"0"},{"id":"2","score":"0"},{"id":"3","score":"0"}]})");
  EXPECT_EQ(GlobalVars::SaveToJSON(3, 45), R"({"id":"3","score":"45"})");
}

// One run's score against a top-four table, highest first. The saved field says whether the store
// must be written at all.
struct CheckCase {
  Difficulties difficulty;
  std::array<int, 4> before;
  int score;
  std::array<int, 4> after;
  bool saved;
};

class CheckScores : public ::testing::TestWithParam<CheckCase> {};

// Equal scores do not displace each other. With {10, 8, 5, 0} and a score of 8, the first lower
// entry is 5, so 8 goes in at index 2, 5 moves down and 0 drops off, giving {10, 8, 8, 5}.
TEST_P(CheckScores, InsertsAboveTheFirstStrictlyLowerEntry) {
  const CheckCase c = GetParam();
  GameStateFixture f;
  GlobalVars& g = f.Launch();
  g.Difficulty = c.difficulty;
  // A difficulty without a table gives null here, as the row with value 7 does. Its score of 50
  // must then change and save nothing.
  if (auto* t = g.ScoresFor(c.difficulty)) *t = c.before;
  int saves = 0;
  // Installed after Launch, so saves made while starting are not counted.
  engine::Trace::SetListener([&](const engine::Trace::Fields& line) {
    if (line["kind"] == "store" && line["op"] == "save") ++saves;
  });
  g.CheckScores(c.score);
  // The listener refers to the local saves counter, so it must be removed before this function
  // returns.
  engine::Trace::SetListener(nullptr);
  if (auto* t = g.ScoresFor(c.difficulty)) {
    EXPECT_EQ(*t, c.after);
  }
  EXPECT_EQ(saves > 0, c.saved);
}

INSTANTIATE_TEST_SUITE_P(Tables, CheckScores,
                         ::testing::Values(CheckCase{Difficulties::Easy, {10, 8, 5, 0}, 8, {10, 8, 8, 5}, true},
                                           CheckCase{Difficulties::Easy, {10, 8, 5, 3}, 3, {10, 8, 5, 3}, false},
                                           CheckCase{Difficulties::Easy, {0, 0, 0, 0}, 0, {0, 0, 0, 0}, false},
                                           CheckCase{Difficulties::Normal, {5, 4, 3, 2}, 9, {9, 5, 4, 3}, true},
                                           CheckCase{Difficulties::Extreme, {5, 4, 3, 2}, 1, {5, 4, 3, 2}, false},
                                           CheckCase{
                                               static_cast<Difficulties>(7), {0, 0, 0, 0}, 50, {0, 0, 0, 0}, false}));

TEST(SavedData, ANormalRunChangesOnlyTheNormalText) {
  GameStateFixture f;
  GlobalVars& g = f.Launch();
  g.EasyScores = {3, 2, 1, 0};
  g.SaveHighScores();
  const std::string easyBefore = f.h.engine().store().GetString("EasyScores");
  g.Difficulty = Difficulties::Normal;
  g.CheckScores(6);
  EXPECT_EQ(f.h.engine().store().GetString("EasyScores"), easyBefore);
  // The opening {"NormalScores":[ is 17 characters long, so position 17 means the new score is the
  // first entry.
  EXPECT_EQ(f.h.engine().store().GetString("NormalScores").find(R"({"id":"0","score":"6"})"), 17u);
}

// Stored texts that SaveHighScores would never write are read as far as they are sound.
struct LoadCase {
  const char* name;
  // Null leaves the key out of the store, which is not the same as storing a text that cannot be
  // read.
  const char* text;
  std::array<int, 4> easy;
};
class LoadHighScores : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadHighScores, ReadsWhatIsSoundAndNeverCrashes) {
  const LoadCase c = GetParam();
  GameStateFixture f;
  GlobalVars& g = f.Launch();
  if (c.text) f.h.engine().store().SetString("EasyScores", c.text);
  g.LoadHighScores();
  EXPECT_EQ(g.EasyScores, c.easy) << c.name;
  EXPECT_EQ(g.NormalScores, (std::array<int, 4>{0, 0, 0, 0}));
}

// Places go by position in the array, not by id, and entries after the fourth are dropped. An
// unreadable entry counts as 0 but keeps its place, which is why the plain number 12 lands in the
// last slot of the final row.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadHighScores,
    ::testing::Values(
        LoadCase{"missing", nullptr, {0, 0, 0, 0}}, LoadCase{"nope", "nope", {0, 0, 0, 0}},
        LoadCase{
            "saved",
            R"({"EasyScores":[{"id":"0","score":"12"},{"id":"1","score":"7"},{"id":"2","score":"0"},{"id":"3","score":"0"}]})",
            {12, 7, 0, 0}},
        LoadCase{"not json", "{\"EasyScores\":[{\"id\":", {0, 0, 0, 0}},
        LoadCase{"wrong shape", R"({"EasyScores":{"score":"5"}})", {0, 0, 0, 0}},
        LoadCase{"other member", R"({"NormalScores":[{"score":"5"}]})", {0, 0, 0, 0}},
        LoadCase{"array at top", R"([1,2,3])", {0, 0, 0, 0}},
        LoadCase{"short", R"({"EasyScores":[{"id":"0","score":"9"}]})", {9, 0, 0, 0}},
        LoadCase{
            "six entries",
            R"({"EasyScores":[{"score":"9"},{"score":"8"},{"score":"7"},{"score":"6"},{"score":"5"},{"score":"4"}]})",
            {9, 8, 7, 6}},
        LoadCase{"unreadable scores",
                 R"({"EasyScores":[{"score":"x"},{"id":"1"},7,{"score":12},{"score":"99999999999"}]})",
                 {0, 0, 0, 12}}),
    [](const auto& row) {
      std::string n = row.param.name;
      // Test names may hold only letters, digits and underscores, so "not json" becomes
      // "not_json". Names must still differ after this. The cast is needed because isalnum is
      // undefined for negative char values.
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
