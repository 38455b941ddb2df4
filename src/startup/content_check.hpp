#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/game_types.hpp"

namespace game::content {

// The operator's check of a content server file: reads it as the game would and lists what the
// game will do about every problem, with the JSON path of each.
enum class FileKind { Unknown, Admin, GameData };

struct Finding {
  enum class Severity { Note, Problem };
  Severity severity;
  std::string path;     // JSON path: Features[0].Ads[0].BannersToShow; empty for the whole file
  std::string message;  // what is wrong and what the game does about it
};

struct SpeedStep {
  int score;
  float seconds;
};

// One difficulty and best-score case: the start speed and the steps, score -> seconds per block.
struct SpeedProgression {
  std::string name;
  Difficulties difficulty = Difficulties::Normal;
  int best = 0;           // the stored Normal best the case stands for
  bool hasStart = false;  // false: the table has no start entry
  float start = 0.0f;
  std::vector<SpeedStep> steps;
  std::string stopped;  // why the steps end early, when they do
};

struct CheckOptions {
  FileKind kind = FileKind::Unknown;  // Unknown: told from the members, then from the file name
  std::string fileName;
  int bannerSlots = 0;  // 0: the game's own number of banner widgets
  int buildNumber = 0;  // 0: this build's number
};

struct CheckResult {
  FileKind kind = FileKind::Unknown;
  bool usable = false;  // the game takes the file at all (not its embedded copy)
  std::vector<Finding> findings;
  std::vector<SpeedProgression> progressions;  // game-data files
  int Problems() const;
  // The game would use the file as it is written.
  bool ok() const { return usable && Problems() == 0; }
};

CheckResult Check(std::string_view text, const CheckOptions& options = {});

// The tables of a game-data file as the game reads them, and what the speed rules make of
// them for every difficulty and best-score case.
std::vector<SpeedProgression> SpeedProgressions(std::string_view gameDataText);

// The report as the tool prints it.
std::string Report(const CheckResult& result, std::string_view fileName);

}  // namespace game::content
