// The speed of a run: the start speed by difficulty and best score, and the steps taken as
// the score passes the milestones of the game data; each step also moves the road colour on.
#include <charconv>
#include <string>

#include "core/global_vars.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/game_manager.hpp"
#include "util/util.hpp"

namespace game {

namespace {
// The shortest decimal text that reads back as the same float ("0.3", not "0.300000012").
std::string ShortestText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A table entry, or nothing when the table is too short.
template <class T>
const T* Entry(const std::vector<T>& table, int i) {
  return i >= 0 && i < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(i)] : nullptr;
}

bool IsEasyOrExtreme(Difficulties d) { return d == Difficulties::Easy || d == Difficulties::Extreme; }
}  // namespace

GameManager::SpeedTables GameManager::TablesInUse() const {
  static const std::vector<float> kNoSpeeds;
  static const std::vector<int> kNoMilestones;
  const GlobalVars* g = GlobalVars::Instance();
  if (!g) return {&kNoSpeeds, &kNoMilestones, "Speeds", "SpeedMilestones"};
  switch (g->Difficulty) {
    case Difficulties::Easy: return {&g->EasySpeeds, &g->EasySpeedMilestones, "EasySpeeds", "EasySpeedMilestones"};
    case Difficulties::Extreme:
      return {&g->ExtremeSpeeds, &g->ExtremeSpeedMilestones, "ExtremeSpeeds", "ExtremeSpeedMilestones"};
    case Difficulties::Normal: break;
  }
  if (ScorePast20) return {&g->Speeds20, &g->Speed20Milestones, "Speeds20", "Speed20Milestones"};
  return {&g->Speeds, &g->SpeedMilestones, "Speeds", "SpeedMilestones"};
}

void GameManager::WriteReadout(int index, float speed) {
  const std::string value = ShortestText(speed);
  if (SpeedText) SpeedText->text = "index: " + std::to_string(index) + " speed: " + value;
  if (engine::Trace::Enabled()) {
    engine::Trace::Fields f;
    f["index"] = index;
    f["value"] = std::stod(value);  // the number as the readout shows it
    engine::Trace::Emit("speed", f);
  }
}

void GameManager::WarnTableOnce(std::string_view table, int entry) {
  // One line per table and scene load: a short game-data list is a data fault, not a crash.
  for (std::size_t i = 0; i < warnedCount_; ++i)
    if (warnedTables_[i] == table) return;
  if (warnedCount_ < warnedTables_.size()) warnedTables_[warnedCount_++] = table;
  engine::Log::Warning("Speed table " + std::string(table) + " has no entry " + std::to_string(entry) +
                       "; the speed in force stays");
}

void GameManager::ResetSpeed() {
  PostSpeedCount = 0;
  colorIndex = 0;  // applied by the next colour step, not here
  const GlobalVars* g = GlobalVars::Instance();
  const int best = Util::GetBestScore();
  if (g && best >= g->NewSpeedsThreshold) ScorePast20 = true;

  const float* start = nullptr;
  if (g) {
    switch (g->Difficulty) {
      case Difficulties::Extreme:
        start = Entry(g->ExtremeSpeeds, 0);
        if (!start) WarnTableOnce("ExtremeSpeeds", 0);
        break;
      case Difficulties::Easy:
        start = Entry(g->EasySpeeds, 0);
        if (!start) WarnTableOnce("EasySpeeds", 0);
        break;
      case Difficulties::Normal:
        if (ScorePast20) {
          start = Entry(g->Speeds20, 0);
          // Without a Speeds20 table the fastest Speeds entry starts the run.
          if (!start) start = Entry(g->Speeds, static_cast<int>(g->Speeds.size()) - 1);
          if (!start) WarnTableOnce("Speeds", 0);
        } else {
          // A best of 10 (a fixed number) starts one step faster.
          const int i = best < 10 ? 0 : 1;
          start = Entry(g->Speeds, i);
          if (!start) WarnTableOnce("Speeds", i);
        }
        break;
    }
  }
  if (start) timeToMoveOnOneBlock = *start;
  WriteReadout(0, timeToMoveOnOneBlock);
  scoreCount = 0;
  speedIndex = 1;
  CheckedStartSpeed = false;
}

void GameManager::CheckSpeed() {
  scoreCount += 1;
  if (scoreCount >= 5 && TutorialImage) TutorialImage->SetActive(false);
  const GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  const SpeedTables t = TablesInUse();
  const std::vector<float>& S = *t.speeds;
  const std::vector<int>& M = *t.milestones;

  if (speedIndex >= static_cast<int>(S.size())) {
    ColorCount();
    return;
  }

  const Difficulties d = g->Difficulty;
  if (d == Difficulties::Normal && !ScorePast20) {
    if (scoreCount >= g->StartingScoreThreshold && !CheckedStartSpeed) {
      SpeedStep(t);
      return;
    }
  } else if (IsEasyOrExtreme(d)) {
    // Re-applies the speed already in force and settles the start check.
    if (speedIndex >= g->StartingScoreThreshold && scoreCount >= 11 && !CheckedStartSpeed) {
      timeToMoveOnOneBlock = S[static_cast<std::size_t>(speedIndex - 1)];
      CheckedStartSpeed = true;
      WriteReadout(speedIndex - 1, timeToMoveOnOneBlock);
      return;
    }
  }

  if (const int* milestone = Entry(M, speedIndex)) {
    if (scoreCount >= *milestone) {
      SpeedStep(t);
      return;
    }
  } else {
    WarnTableOnce(t.milestonesName, speedIndex);
  }

  if (IsEasyOrExtreme(d) && scoreCount >= 11) CheckedStartSpeed = true;
}

void GameManager::SpeedStep(const SpeedTables& t) {
  timeToMoveOnOneBlock = (*t.speeds)[static_cast<std::size_t>(speedIndex)];
  CheckedStartSpeed = true;
  WriteReadout(speedIndex, timeToMoveOnOneBlock);
  speedIndex += 1;
  if (colorIndex < static_cast<int>(RoadColors.size()) - 1) {
    colorIndex += 1;
    SetRoadColor();
  } else {
    ColorCount();
  }
}

void GameManager::ColorCount() {
  PostSpeedCount += 1;
  if (PostSpeedCount >= PostIncrement) {
    PostSpeedCount = 0;
    SetRoadRandColor();
  }
}

}  // namespace game
