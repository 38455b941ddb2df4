// The player's controls through the data folder and a relaunch: bound on the controls screen in
// one launch (keys and a pad, as the runner presses them), in force in the next one.
#include <gtest/gtest.h>

#include <string>

#include "core/controls.hpp"
#include "core/settings_keys.hpp"
#include "engine/store/settings_store.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::RunSim;

// Walks every "text" line of the trace and keeps overwriting, so the result is what the label said
// last, after any earlier wording. A label that never appears gives an empty string, which fails
// the caller's comparison.
std::string LastText(const testing_support::SimResult& r, const std::string& label) {
  std::string text;
  for (const auto& l : r.Of("text"))
    if (l["name"] == label) text = l["text"];
  return text;
}

TEST(ControlsRelaunch, BoundOnTheScreenAndInForceAtTheNextLaunch) {
  // Both launches and the store opened between them share this folder, so it has to outlive them
  // all.
  testing_support::TempDir data;
  // Each row press is followed by the one input meant for that row. Space is already bound to the
  // shape row, so pressing it there takes it off instead of adding it twice.
  const auto first = RunSim({"--offline", "--data-dir", data.path().string()},
                            "launch\nuntil scene=Game timeout 30\n"
                            "press Settings\npress Controls\n"
                            "press ControlsRowPause\nkey p\n"
                            "press ControlsRowShape\npad x playstation\n"
                            "press ControlsRowShape\nkey space\n"
                            "press ControlsClose\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  std::vector<std::string> ops;
  for (const auto& l : first.Of("controls")) ops.push_back(std::string(l["op"]) + " " + std::string(l["binding"]));
  // One entry for each input, in script order: p is 112, the pad's x is 2, space is 32.
  EXPECT_EQ(ops, (std::vector<std::string>{"added key:112", "added pad:2", "removed key:32"}));
  {
    // The inner scope closes this store before the second launch opens the same folder.
    engine::SettingsStore store(data.path());
    // A new binding goes to the end of its row's list and the earlier ones keep their order.
    EXPECT_EQ(store.GetString(game::keys::kControlsPause), "key:27 key:1073742094 pad:1 key:112");
    EXPECT_EQ(store.GetString(game::keys::kControlsShape), "key:13 key:1073741912 key:1073741943 pad:0 pad:2");
  }

  const auto second = RunSim({"--offline", "--data-dir", data.path().string()},
                             "launch\nuntil scene=Game timeout 30\npress PlayNormal\nseconds 2\ntap\nseconds 1\n"
                             "key p\nframes 2\nquit\n");
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(LastText(second, "PauseKeyHint"), "Esc / P: pause");
  EXPECT_EQ(LastText(second, "TutorialKeys"), "Enter / Num Enter: change shape") << "Space was taken off";
  bool paused = false;
  // One shown line is enough; a later line hiding the screen does not undo it.
  for (const auto& l : second.Of("screen")) paused = paused || (l["name"] == "PauseScreen" && l["shown"] == true);
  EXPECT_TRUE(paused) << "P pauses the run";
}

// A trigger and a stick's direction, bound as the runner pulls and pushes them, stored in the
// keys' own format and in force at the next launch.
TEST(ControlsRelaunch, ATriggerAndAStickDirectionStayBound) {
  testing_support::TempDir data;
  const auto first = RunSim({"--offline", "--data-dir", data.path().string()},
                            "launch\nuntil scene=Game timeout 30\n"
                            "press Settings\npress Controls\n"
                            "press ControlsRowShape\npad rt xbox\n"
                            "press ControlsRowPause\npad ls-down\n"
                            "press ControlsClose\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  {
    engine::SettingsStore store(data.path());
    // Space (32) still leads here, since this script never takes it off; the trigger is stored as
    // pad:33 after the buttons.
    EXPECT_EQ(store.GetString(game::keys::kControlsShape), "key:32 key:13 key:1073741912 key:1073741943 pad:0 pad:33");
    EXPECT_EQ(store.GetString(game::keys::kControlsPause), "key:27 key:1073742094 pad:1 pad:35");
  }
  const auto second = RunSim({"--offline", "--data-dir", data.path().string()},
                             "launch\nuntil scene=Game timeout 30\npress PlayNormal\nseconds 2\ntap\nseconds 1\n"
                             "pad rt xbox\nframes 2\npad ls-down\nframes 2\nquit\n");
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  // The last input was the pad's, and the hint names the row's pad bindings, pad:1 and pad:35,
  // where the keyboard launch above was shown its keys.
  EXPECT_EQ(LastText(second, "PauseKeyHint"), "\uE001 / Left stick \u2193: pause") << "B on its badge";
  bool paused = false;
  for (const auto& l : second.Of("screen")) paused = paused || (l["name"] == "PauseScreen" && l["shown"] == true);
  EXPECT_TRUE(paused) << "the stick pushed down pauses the run";
}

}  // namespace
