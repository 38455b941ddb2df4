#include "gameplay/speed_model.hpp"

#include <algorithm>

#include "core/difficulty.hpp"
#include "core/global_vars.hpp"

namespace game::speed_model {
namespace {

template <class T>
const T* Entry(const std::vector<T>& table, int i) {
  return i >= 0 && i < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(i)] : nullptr;
}

// The start check a run has: its row's, except on the tables of a high best, which have none.
StartCheck ActiveStartCheck(const DifficultyRow& row, bool past20) {
  return past20 && row.speedsPast20 ? StartCheck::None : row.startCheck;
}

const SpeedTables& TablesOf(const DifficultyRow& row, bool past20) {
  return past20 && row.speedsPast20 ? *row.speedsPast20 : row.speeds;
}

}  // namespace

Tables TablesFor(const GlobalVars& g, Difficulties difficulty, bool scorePast20) {
  const SpeedTables& t = TablesOf(DifficultyOrNormal(difficulty), scorePast20);
  return {&(g.*t.speeds), &(g.*t.milestones), t.speedsName, t.milestonesName};
}

bool ScorePast20(const GlobalVars& g, int best) { return best >= g.NewSpeedsThreshold; }

Start StartSpeed(const GlobalVars& g, Difficulties difficulty, int best, bool scorePast20) {
  const DifficultyRow& row = DifficultyOrNormal(difficulty);
  const std::vector<float>& speeds = g.*row.speeds.speeds;
  Start s;
  if (scorePast20 && row.speedsPast20) {
    s.speed = Entry(g.*row.speedsPast20->speeds, 0);
    // Without its own table the fastest entry of the first one starts the run.
    if (!s.speed) s.speed = Entry(speeds, static_cast<int>(speeds.size()) - 1);
    if (!s.speed) s.missingTable = row.speeds.speedsName;
    return s;
  }
  // A best of 10 (a fixed number) starts one step faster where the row says so.
  const int i = row.startsFasterWithBest && best >= 10 ? 1 : 0;
  s.speed = Entry(speeds, i);
  if (!s.speed) {
    s.missingTable = row.speeds.speedsName;
    s.missingEntry = i;
  }
  return s;
}

Outcome OnPoint(const GlobalVars& g, Difficulties d, bool past20, State& s) {
  s.scoreCount += 1;
  const StartCheck check = ActiveStartCheck(DifficultyOrNormal(d), past20);
  const Tables t = TablesFor(g, d, past20);
  const std::vector<float>& S = *t.speeds;
  if (s.speedIndex >= static_cast<int>(S.size())) return {Rule::TableUsedUp, 0.0f, s.speedIndex};
  auto step = [&] {
    const Outcome o{Rule::Step, S[static_cast<std::size_t>(s.speedIndex)], s.speedIndex};
    s.CheckedStartSpeed = true;
    s.speedIndex += 1;
    return o;
  };
  if (check == StartCheck::FirstStep) {
    if (s.scoreCount >= g.StartingScoreThreshold && !s.CheckedStartSpeed) return step();
  } else if (check == StartCheck::Reapply) {
    if (s.speedIndex >= g.StartingScoreThreshold && s.scoreCount >= 11 && !s.CheckedStartSpeed) {
      s.CheckedStartSpeed = true;
      return {Rule::Reapply, S[static_cast<std::size_t>(s.speedIndex - 1)], s.speedIndex - 1};
    }
  }
  Outcome o;
  if (const int* milestone = Entry(*t.milestones, s.speedIndex)) {
    if (s.scoreCount >= *milestone) return step();
  } else {
    o = {Rule::NoMilestone, 0.0f, s.speedIndex};
  }
  if (check == StartCheck::Reapply && s.scoreCount >= 11) s.CheckedStartSpeed = true;
  return o;
}

int NextScoreThatActs(const GlobalVars& g, Difficulties d, bool past20, const State& s) {
  const int next = s.scoreCount + 1;
  // A start check still to come acts on every point until it is settled.
  if (!s.CheckedStartSpeed && ActiveStartCheck(DifficultyOrNormal(d), past20) != StartCheck::None) return next;
  const Tables t = TablesFor(g, d, past20);
  if (const int* milestone = Entry(*t.milestones, s.speedIndex)) return std::max(next, *milestone);
  return next;
}

}  // namespace game::speed_model
