#pragma once
#include <vector>

#include "core/game_types.hpp"

namespace game {

class GlobalVars;

// The speed rules of a run as one pure model: which tables a run reads, its start speed, and
// what each point does to the speed. The run controller plays it point by point (and does the
// side effects: the readout, the road colour, the warnings); the content tool plays it over a
// game-data file to show an operator what a file will do. Nothing here touches a scene.
namespace speed_model {

// The speed table and milestone table a run reads, with their names in the game-data file.
struct Tables {
  const std::vector<float>* speeds;
  const std::vector<int>* milestones;
  const char* speedsName;
  const char* milestonesName;
};
Tables TablesFor(const GlobalVars& g, Difficulties difficulty, bool scorePast20);

// A best score this high switches Normal runs to the Speeds20 tables.
bool ScorePast20(const GlobalVars& g, int best);

// The speed a run starts at; null when its table has no such entry (the speed in force then
// stays), with the table and entry that are missing.
struct Start {
  const float* speed = nullptr;
  const char* missingTable = nullptr;
  int missingEntry = 0;
};
Start StartSpeed(const GlobalVars& g, Difficulties difficulty, int best, bool scorePast20);

// The rules' own counters, as the run controller holds them.
struct State {
  int scoreCount = 0;
  int speedIndex = 1;
  bool CheckedStartSpeed = false;
};

// What one point did.
enum class Rule {
  None,         // nothing but the count
  Step,         // a new speed (and a road colour step): `speed`, at table entry `index`
  Reapply,      // Easy/Extreme start check: the speed in force again, entry `index`
  TableUsedUp,  // the speed table is used up: the point goes to the colour count
  NoMilestone,  // the milestone table has no entry `index`: the speed in force stays
};
struct Outcome {
  Rule rule = Rule::None;
  float speed = 0.0f;
  int index = 0;
};

// One more point, by the rules in their order.
Outcome OnPoint(const GlobalVars& g, Difficulties difficulty, bool scorePast20, State& state);

// The smallest score count at which a point can do more than count (to skip ahead to).
int NextScoreThatActs(const GlobalVars& g, Difficulties difficulty, bool scorePast20, const State& state);

}  // namespace speed_model
}  // namespace game
