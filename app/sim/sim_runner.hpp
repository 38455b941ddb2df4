#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/types.hpp"
#include "replay/recording.hpp"
#include "run_report.hpp"
#include "scenario.hpp"
#include "study.hpp"

namespace engine {
class Engine;
class FolderLock;
class HeadlessPlatform;
class SettingsStore;
}  // namespace engine

namespace sim {

using game::InputPlayback;
using game::RecordedRun;
using game::Recording;

struct Options {
  std::string traceFile;  // empty: stdout
  std::string dataDir;    // empty: a fresh temporary folder
  std::string contentUrl;
  std::optional<std::uint64_t> seed;
  std::vector<std::pair<std::string, std::string>> sets;
  bool autoplay = false;
  int runs = 0;
  std::string difficulty = "Normal";
  double missRate = 0.0;
  double reaction = 0.0;  // the bot's pace (--reaction)
  bool report = false;
  double runLimitSeconds = 900.0;  // simulated seconds before a perfect bot is told to miss
  std::string scenarioPath;
  // The headless screen in points (--size); the platform's own phone-shaped one when absent.
  std::optional<engine::Vec2> screenSize;
  bool verbose = false;
  // No downloads: the game plays its embedded content files at once.
  bool offline = false;
  // A balancing study (any of the three): every autoplay run a fresh launch of its own seed.
  int jobs = 0;                // processes that share the runs (0: not asked for)
  std::optional<Shard> shard;  // the share of the seed range this process plays
  std::string reportJson;      // where the study's report goes
  bool Study() const { return jobs > 0 || shard || !reportJson.empty(); }
  std::string recordFile;  // --record: every session's input and outcome
  std::string replayFile;  // --replay: play a recording back and check it went the same way
  // Every run a fresh launch with its saved data in memory: a study, a recording, a replay.
  bool FreshLaunches() const { return Study() || !recordFile.empty() || !replayFile.empty(); }
};

// Runs the real game on the headless platform, driven by a scenario and/or the autoplay bot,
// and writes the trace.
class SimRunner {
 public:
  explicit SimRunner(Options options);
  ~SimRunner();
  int Run();
  // The scenario language: read by ParseScenario, run by Execute.
  static std::span<const CommandRule> Commands();

 private:
  bool Execute(const Command& c, std::string& error);
  bool CmdSet(const Command& c, std::string& error);
  bool CmdStore(const Command& c, std::string& error);
  bool CmdLaunch(const Command& c, std::string& error);
  bool CmdFrames(const Command& c, std::string& error);
  bool CmdSeconds(const Command& c, std::string& error);
  bool CmdTap(const Command& c, std::string& error);
  bool CmdPress(const Command& c, std::string& error);
  bool CmdKey(const Command& c, std::string& error);
  bool CmdPad(const Command& c, std::string& error);
  bool CmdMouse(const Command& c, std::string& error);
  bool CmdFocus(const Command& c, std::string& error);
  bool CmdClick(const Command& c, std::string& error);
  bool CmdSlide(const Command& c, std::string& error);
  bool CmdAutoplay(const Command& c, std::string& error);
  bool CmdQuit(const Command& c, std::string& error);
  bool Launch(std::string& error);
  bool ApplySet(const std::string& name, const std::string& value, std::string& error);
  bool Until(const Command& c, std::string& error);
  bool PressNamed(const std::string& name, std::string& error);
  void Frame();
  bool RunAutoplay(std::string& error);
  // A study: the runs of this process's share, one fresh launch each; or, with jobs, the
  // shares handed to child processes and their reports merged.
  int RunStudy(const std::vector<Command>& commands, std::uint64_t base);
  int RunJobs(std::uint64_t base);
  bool PlayStudyRun(const std::vector<Command>& commands, std::uint64_t seed, StudyRun& out);
  void EndSession();
  void BeginSession(std::uint64_t seed);
  // Follows the menu's first frame (where recorded frames count from) and the frame's input.
  void WatchInput();
  void FinishRecord(RecordedRun& r) const;
  int RunRecord(const std::vector<Command>& commands, std::uint64_t base);
  int RunReplay();
  void ApplyContentSource();
  int FinishStudy(const StudyReport& study, std::uint64_t base, double wallSeconds);

  Options options_;
  std::string tempDir_;
  // The data folder is this runner's alone while it runs (no game, no second runner).
  std::unique_ptr<engine::FolderLock> folderLock_;
  std::unique_ptr<engine::HeadlessPlatform> platform_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::SettingsStore> memoryStore_;  // a study's saved values before launch
  RecordedRun* recording_ = nullptr;                    // the session being recorded
  InputPlayback* playback_ = nullptr;                   // the recording being played back
  int origin_ = -1;                                     // frame count at the menu's first frame
  std::string content_;                                 // hash of this launch's game data
  RunReport report_;
  bool quit_ = false;
};

}  // namespace sim
