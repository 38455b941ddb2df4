// Recording runs and playing them back: the same seed, settings, saved values and inputs at the
// same frames give the same run, gate for gate, and the same trace from the menu on. A file
// from another version or recorded with other game data is refused with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/content_site.hpp"
#include "support/sim_process.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::RunSim;

// The trace from each session's menu on, without what hangs on the network's timing: frames
// counted from that session's menu, no http lines.
std::vector<std::string> FromMenus(const testing_support::SimResult& r) {
  std::vector<std::string> out;
  int menu = -1;
  for (nlohmann::json l : r.trace) {
    if (l["kind"] == "scene" && l["name"] == "Loading") menu = -1;
    if (l["kind"] == "scene" && l["name"] == "Game" && menu < 0) menu = l["frame"];
    if (menu < 0 || l["kind"] == "http") continue;
    // The analytics dependency check ends on a thread of its own, whenever it does.
    if (l["kind"] == "log" && l["text"].get<std::string>().find("Firebase") != std::string::npos) continue;
    l["frame"] = l["frame"].get<int>() - menu;
    l.erase("t");
    out.push_back(l.dump());
  }
  return out;
}

struct RoundTrip {
  const char* name;
  std::vector<std::string> args;
  const char* scenario;
  int shapeTicks = 0;  // at least this many shape changes on the road (the presses took effect)
};

// The player's own controls: the shape on Q, the pad's X and the right mouse button, pause on
// the pad's start, all from the saved data; pressed in the drop, on the road and to pause.
const char* kReboundFromTheStore =
    "store text controlsShape key:113 pad:2 mouse:3\nstore text controlsPause key:27 pad:6\nlaunch\n"
    "until scene=Game timeout 10\npress PlayNormal\nseconds 0.6\nkey q\nseconds 1.2\ntap\nseconds 1\nkey q\n"
    "pad x\nmouse right\nseconds 0.5\npad start\nseconds 0.5\npress Resume\nseconds 1\nkey q\nkey space\n"
    "seconds 2\n";
// Bound on the controls screen in the session itself, then played.
const char* kReboundOnTheScreen =
    "launch\nuntil scene=Game timeout 30\npress Settings\npress Controls\npress ControlsRowShape\nkey q\n"
    "press ControlsRowShape\npad y\npress ControlsClose\npress SettingsClose\npress PlayEasy\nseconds 1.8\n"
    "tap\nseconds 1\nkey q\npad y\nseconds 0.3\nkey q\nseconds 3\n";

int ShapeTicks(const testing_support::SimResult& r) {
  int n = 0;
  for (const auto& l : r.Of("sfx"))
    if (l["clip"] == "FX_Shape") ++n;
  return n;
}

TEST(Replay, RecordedRunsPlayBackFrameExactWithTheSameTrace) {
  const RoundTrip cases[] = {
      {"bot-easy-two-runs",
       {"--seed", "3", "--autoplay", "--runs", "2", "--difficulty", "Easy", "--miss-rate", "0.1"},
       ""},
      {"bot-extreme-at-a-players-pace",
       {"--seed", "77", "--autoplay", "--runs", "1", "--difficulty", "Extreme", "--reaction", "0.45"},
       ""},
      {"taps-in-the-drop-tutorial-and-pause",
       {"--seed", "12"},
       "set duration 0\nlaunch\nuntil scene=Game timeout 10\npress PlayNormal\nseconds 0.6\ntap\ntap\n"
       "seconds 1.2\ntap\nseconds 1.5\ntap\npress Pause\nseconds 0.5\npress Resume\nseconds 2\ntap\n"
       "key space\nseconds 3\n"},
      {"keys-and-focus-from-a-stored-best",
       {"--seed", "5"},
       "store int BEST_SCORE 15\nlaunch\nuntil scene=Game timeout 10\nfocus down\nfocus up\npress PlayExtreme\n"
       "seconds 1.5\nkey space\nseconds 1\nkey enter\nseconds 4\nkey escape\nseconds 1\n"},
      {"rebound-shape-key-pad-and-mouse-from-the-store", {"--seed", "9"}, kReboundFromTheStore, 5},
      {"rebound-on-the-controls-screen-mid-session", {"--seed", "14"}, kReboundOnTheScreen, 3},
  };
  for (const auto& c : cases) {
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "run.replay").string();
    std::vector<std::string> record = c.args;
    record.insert(record.end(), {"--offline", "--record", file, "--report"});
    const auto recorded = RunSim(record, c.scenario);
    ASSERT_EQ(recorded.exitCode, 0) << c.name << ": " << recorded.stderrText;
    ASSERT_NE(recorded.stdoutText.find("recorded "), std::string::npos) << recorded.stdoutText;

    const auto replayed = RunSim({"--offline", "--replay", file, "--report"}, "");
    ASSERT_EQ(replayed.exitCode, 0) << c.name << ": " << replayed.stderrText;
    EXPECT_NE(replayed.stdoutText.find("frame-exact"), std::string::npos) << replayed.stdoutText;
    const auto a = FromMenus(recorded), b = FromMenus(replayed);
    ASSERT_FALSE(a.empty()) << c.name;
    ASSERT_EQ(a.size(), b.size()) << c.name;
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << c.name << ", line " << i;
    if (std::string(c.scenario).empty()) {
      EXPECT_FALSE(recorded.Of("gate").empty()) << c.name;
    }
    EXPECT_GE(ShapeTicks(recorded), c.shapeTicks) << c.name << ": the rebound presses change the shape";
  }
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

void WriteJson(const std::string& path, const nlohmann::json& j) { std::ofstream(path) << j.dump(); }

TEST(Replay, OtherGameDataAnotherVersionOrAnAlteredRecordingIsRefusedWithOneLine) {
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "run.replay").string();
  const auto recorded =
      RunSim({"--seed", "21", "--autoplay", "--runs", "1", "--miss-rate", "0.2", "--offline", "--record", file}, "");
  ASSERT_EQ(recorded.exitCode, 0) << recorded.stderrText;

  // Recorded with the embedded game data; played where the server gives other tables.
  testing_support::ContentSite site;
  const auto other = RunSim({"--content-url", site.server.Url(""), "--replay", file}, "");
  EXPECT_EQ(other.exitCode, 1);
  EXPECT_NE(other.stderrText.find("was recorded with other game data"), std::string::npos) << other.stderrText;
  EXPECT_TRUE(other.Of("gate").empty()) << "nothing of it was played";

  const nlohmann::json original = ReadJson(file);
  struct Altered {
    const char* name;
    void (*change)(nlohmann::json&);
    const char* words;
  };
  const Altered cases[] = {
      {"version", [](nlohmann::json& j) { j["game"] = "0.9 (build 900)"; },
       "was recorded by shapegate 0.9 (build 900)"},
      {"format", [](nlohmann::json& j) { j["replay"] = 2; }, "not a replay this game wrote"},
      {"no-runs", [](nlohmann::json& j) { j["runs"] = nlohmann::json::array(); }, "not a replay this game wrote"},
      {"frames-out-of-order",
       [](nlohmann::json& j) {
         auto& in = j["runs"][0]["inputs"];
         std::swap(in[0], in[1]);
       },
       "out of order"},
      {"a-wild-flag", [](nlohmann::json& j) { j["runs"][0]["inputs"][0][1] = 4096; }, "out of order or range"},
      {"the-taps-after-the-menu-taken-out",
       [](nlohmann::json& j) {
         auto& in = j["runs"][0]["inputs"];
         in.erase(in.begin() + 2, in.end());
       },
       "went otherwise"},
  };
  for (const auto& c : cases) {
    nlohmann::json j = original;
    c.change(j);
    const std::string path = (dir.path() / (std::string(c.name) + ".replay")).string();
    WriteJson(path, j);
    const auto r = RunSim({"--offline", "--replay", path}, "");
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_NE(r.stderrText.find(c.words), std::string::npos) << c.name << ": " << r.stderrText;
    std::istringstream lines(r.stderrText);
    int fromRunner = 0;
    for (std::string line; std::getline(lines, line);) fromRunner += line.rfind("shapegate-sim:", 0) == 0;
    EXPECT_EQ(fromRunner, 1) << c.name << ": " << r.stderrText;
  }
}

}  // namespace
