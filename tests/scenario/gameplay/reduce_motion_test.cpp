// The player's "Reduce motion" choice, as a launch reads it from the data folder: the game over's
// camera neither shakes nor zooms in, as the camera's trace line says.
#include <gtest/gtest.h>

#include "support/sim_process.hpp"

namespace {

using testing_support::RunSim;

TEST(ReduceMotion, TheStoredChoiceStillsTheGameOverCamera) {
  struct Case {
    const char* scenario;
    bool moves;
  };
  const Case cases[] = {
      {"launch\n", true},
      {"store int reduceMotion 0\nlaunch\n", true},
      {"store int reduceMotion 1\nlaunch\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const auto r =
        RunSim({"--seed", "3", "--autoplay", "--runs", "2", "--difficulty", "Easy", "--miss-rate", "0.3"}, c.scenario);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const auto lines = r.Of("camera");
    ASSERT_EQ(lines.size(), 2u) << "one line a game over";
    for (const auto& l : lines) {
      EXPECT_EQ(l["op"], "gameOver");
      EXPECT_EQ(l["shake"], c.moves) << l.dump();
      EXPECT_EQ(l["zoom"], c.moves) << l.dump();
    }
  }
}

}  // namespace
