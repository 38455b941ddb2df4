// The trace's `scene` line opens its scene: whatever the new scene's objects do as they wake
// (the screen controller's reports, music, labels, the results screen's store write)
// comes after it, so a trace split at the scene lines gives each line to its own scene.
#include <gtest/gtest.h>

#include <string>

#include "support/menu_fixture.hpp"

using namespace menu_test;

namespace {

// Index of the first line after `from` that `match` accepts; -1 when none.
template <class Match>
long FirstAfter(const MenuFixture& f, std::size_t from, Match match) {
  for (std::size_t i = from; i < f.trace.lines.size(); ++i)
    if (match(f.trace.lines[i])) return static_cast<long>(i);
  return -1;
}

long SceneLine(const MenuFixture& f, std::size_t from, const std::string& name) {
  return FirstAfter(f, from, [&](const auto& l) { return l["kind"] == "scene" && l["name"] == name; });
}

}  // namespace

TEST(SceneLine, TheGameSceneLineComesBeforeItsObjectsWake) {
  MenuFixture f;
  f.Launch();
  const long scene = SceneLine(f, 0, "Game");
  ASSERT_GE(scene, 0);
  const long language = FirstAfter(f, 0, [](const auto& l) { return l["kind"] == "report" && l["sink"] == "ga"; });
  const long music = FirstAfter(f, 0, [](const auto& l) { return l["kind"] == "music"; });
  const long title = FirstAfter(f, 0, [](const auto& l) { return l["kind"] == "text" && l["name"] == "Title"; });
  for (long at : {language, music, title}) {
    ASSERT_GE(at, 0);
    EXPECT_LT(scene, at) << f.trace.lines[static_cast<std::size_t>(at)].dump();
  }
  // Nothing of the game scene's frame stands before its scene line.
  const auto frame = f.trace.lines[static_cast<std::size_t>(scene)]["frame"];
  EXPECT_NE(f.trace.lines[static_cast<std::size_t>(scene - 1)]["frame"], frame)
      << f.trace.lines[static_cast<std::size_t>(scene - 1)].dump();
}

TEST(SceneLine, TheReloadAfterARunOpensWithItsSceneLineBeforeTheResultsScreen) {
  MenuFixture f;
  f.Launch();
  f.StartRunning();
  const std::size_t before = f.Mark();
  f.EndRun(3);
  const long scene = SceneLine(f, before, "Game");
  ASSERT_GE(scene, 0);
  const long results = FirstAfter(
      f, before, [](const auto& l) { return l["kind"] == "report" && l["sink"] == "ga" && l["type"] == "screen"; });
  const long count =
      FirstAfter(f, before, [](const auto& l) { return l["kind"] == "store" && l["key"] == "Banner_Show_Count"; });
  const long shown = FirstAfter(
      f, before, [](const auto& l) { return l["kind"] == "screen" && l["name"] == "Results" && l["shown"] == true; });
  for (long at : {results, count, shown}) {
    ASSERT_GE(at, 0);
    EXPECT_LT(scene, at) << f.trace.lines[static_cast<std::size_t>(at)].dump();
  }
}
