// The speed of a run: the start speed by difficulty and best score, and the steps taken as
// the score passes the milestones of the game data; each step also moves the road colour on.
#include <charconv>
#include <string>

#include "core/daily_road.hpp"
#include "core/global_vars.hpp"
#include "engine/core/charconv.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/speed_model.hpp"
#include "util/util.hpp"

namespace game {

namespace {
// The shortest decimal text that reads back as the same float ("0.3", not "0.300000012").
std::string ShortestText(float v) {
  char buf[32];
  auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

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
  // Today's road plays the same for everyone: Normal's tables as a player with no best has them.
  const int best = DailyRoad::active ? 0 : Util::GetBestScore();
  if (g && speed_model::ScorePast20(*g, best)) ScorePast20 = true;
  if (g) {
    const speed_model::Start start = speed_model::StartSpeed(*g, g->Difficulty, best, ScorePast20);
    if (start.speed)
      timeToMoveOnOneBlock = *start.speed;
    else
      WarnTableOnce(start.missingTable, start.missingEntry);
  }
  WriteReadout(0, timeToMoveOnOneBlock);
  scoreCount = 0;
  speedIndex = 1;
  CheckedStartSpeed = false;
}

void GameManager::CheckSpeed() {
  const GlobalVars* g = GlobalVars::Instance();
  if (scoreCount + 1 >= 5 && TutorialImage) TutorialImage->SetActive(false);
  if (!g) {
    scoreCount += 1;
    return;
  }
  speed_model::State state{scoreCount, speedIndex, CheckedStartSpeed};
  const speed_model::Outcome o = speed_model::OnPoint(*g, g->Difficulty, ScorePast20, state);
  scoreCount = state.scoreCount;
  speedIndex = state.speedIndex;
  CheckedStartSpeed = state.CheckedStartSpeed;
  switch (o.rule) {
    case speed_model::Rule::Step:
      timeToMoveOnOneBlock = o.speed;
      WriteReadout(o.index, timeToMoveOnOneBlock);
      if (colorIndex < static_cast<int>(RoadColors.size()) - 1) {
        colorIndex += 1;
        SetRoadColor();
      } else {
        ColorCount();
      }
      break;
    case speed_model::Rule::Reapply:
      timeToMoveOnOneBlock = o.speed;
      WriteReadout(o.index, timeToMoveOnOneBlock);
      break;
    case speed_model::Rule::TableUsedUp: ColorCount(); break;
    case speed_model::Rule::NoMilestone:
      WarnTableOnce(speed_model::TablesFor(*g, g->Difficulty, ScorePast20).milestonesName, o.index);
      break;
    case speed_model::Rule::None: break;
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
