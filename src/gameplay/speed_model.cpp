#include "gameplay/speed_model.hpp"

#include <algorithm>

#include "core/global_vars.hpp"

namespace game::speed_model {
namespace {

template <class T>
const T* Entry(const std::vector<T>& table, int i) {
  return i >= 0 && i < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(i)] : nullptr;
}

bool IsEasyOrExtreme(Difficulties d) { return d == Difficulties::Easy || d == Difficulties::Extreme; }

// The start check of a Normal run on Speeds (not Speeds20): the first step at a fixed score.
bool NormalStartCheck(Difficulties d, bool past20) { return d == Difficulties::Normal && !past20; }

}  // namespace

Tables TablesFor(const GlobalVars& g, Difficulties difficulty, bool scorePast20) {
  switch (difficulty) {
    case Difficulties::Easy: return {&g.EasySpeeds, &g.EasySpeedMilestones, "EasySpeeds", "EasySpeedMilestones"};
    case Difficulties::Extreme:
      return {&g.ExtremeSpeeds, &g.ExtremeSpeedMilestones, "ExtremeSpeeds", "ExtremeSpeedMilestones"};
    case Difficulties::Normal: break;
  }
  if (scorePast20) return {&g.Speeds20, &g.Speed20Milestones, "Speeds20", "Speed20Milestones"};
  return {&g.Speeds, &g.SpeedMilestones, "Speeds", "SpeedMilestones"};
}

bool ScorePast20(const GlobalVars& g, int best) { return best >= g.NewSpeedsThreshold; }

Start StartSpeed(const GlobalVars& g, Difficulties difficulty, int best, bool scorePast20) {
  Start s;
  switch (difficulty) {
    case Difficulties::Extreme:
      s.speed = Entry(g.ExtremeSpeeds, 0);
      if (!s.speed) s.missingTable = "ExtremeSpeeds";
      return s;
    case Difficulties::Easy:
      s.speed = Entry(g.EasySpeeds, 0);
      if (!s.speed) s.missingTable = "EasySpeeds";
      return s;
    case Difficulties::Normal: break;
  }
  if (scorePast20) {
    s.speed = Entry(g.Speeds20, 0);
    // Without a Speeds20 table the fastest Speeds entry starts the run.
    if (!s.speed) s.speed = Entry(g.Speeds, static_cast<int>(g.Speeds.size()) - 1);
    if (!s.speed) s.missingTable = "Speeds";
    return s;
  }
  // A best of 10 (a fixed number) starts one step faster.
  const int i = best < 10 ? 0 : 1;
  s.speed = Entry(g.Speeds, i);
  if (!s.speed) {
    s.missingTable = "Speeds";
    s.missingEntry = i;
  }
  return s;
}

Outcome OnPoint(const GlobalVars& g, Difficulties d, bool past20, State& s) {
  s.scoreCount += 1;
  const Tables t = TablesFor(g, d, past20);
  const std::vector<float>& S = *t.speeds;
  if (s.speedIndex >= static_cast<int>(S.size())) return {Rule::TableUsedUp, 0.0f, s.speedIndex};
  auto step = [&] {
    const Outcome o{Rule::Step, S[static_cast<std::size_t>(s.speedIndex)], s.speedIndex};
    s.CheckedStartSpeed = true;
    s.speedIndex += 1;
    return o;
  };
  if (NormalStartCheck(d, past20)) {
    if (s.scoreCount >= g.StartingScoreThreshold && !s.CheckedStartSpeed) return step();
  } else if (IsEasyOrExtreme(d)) {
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
  if (IsEasyOrExtreme(d) && s.scoreCount >= 11) s.CheckedStartSpeed = true;
  return o;
}

int NextScoreThatActs(const GlobalVars& g, Difficulties d, bool past20, const State& s) {
  const int next = s.scoreCount + 1;
  // A start check still to come acts on every point until it is settled.
  if (!s.CheckedStartSpeed && (NormalStartCheck(d, past20) || IsEasyOrExtreme(d))) return next;
  const Tables t = TablesFor(g, d, past20);
  if (const int* milestone = Entry(*t.milestones, s.speedIndex)) return std::max(next, *milestone);
  return next;
}

}  // namespace game::speed_model
