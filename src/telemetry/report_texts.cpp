/*
 * Builds the report texts from the global state and the stored scores, reading both afresh on each
 * call. Two fallbacks let a report be made early: default state while no GlobalVars exists, and
 * scores of 0 while no engine runs. Lookups of a difficulty's row go through DifficultyOrNormal,
 * so they need no check of their own.
 */
#include "telemetry/report_texts.hpp"

#include "core/difficulty.hpp"
#include "core/global_vars.hpp"
#include "engine/engine.hpp"
#include "util/util.hpp"

namespace game {
namespace {

// Before the state object exists, the reports read its defaults.
const GlobalVars& State() {
  if (const GlobalVars* state = GlobalVars::Instance()) return *state;
  // Built by the first call that needs it and then kept, so the returned reference stays valid.
  static const GlobalVars defaults;
  return defaults;
}

// The stored scores live in the settings store; without a running engine there is none.
bool HasStore() { return engine::Engine::Exists(); }

}  // namespace

// A count of 0 is also new, so a report made before the first launch is counted reads the same.
std::string ReportTexts::PlayerState() { return State().TotalLaunches <= 1 ? "New Player" : "Returning Player"; }

std::string ReportTexts::Plays() { return "Total plays: " + std::to_string(State().TotalPlays); }

std::string ReportTexts::Launches() { return "Total launches: " + std::to_string(State().TotalLaunches); }

std::string ReportTexts::LastScore() { return "Last Score: " + std::to_string(HasStore() ? Util::GetLastScore() : 0); }

int ReportTexts::BestScoreOf(Difficulties difficulty) { return HasStore() ? Util::GetBestScoreOf(difficulty) : 0; }

std::string ReportTexts::BestScore() { return "Best Score: " + std::to_string(BestScoreOf(State().Difficulty)); }

std::string ReportTexts::DifficultyName(Difficulties difficulty) { return DifficultyOrNormal(difficulty).name; }

const DifficultyRow& ReportTexts::Difficulty() { return DifficultyOrNormal(State().Difficulty); }

int ReportTexts::DEFAULTVERSIONUMBER() { return State().DEFAULTVERSIONUMBER; }

int ReportTexts::versionNumber() { return State().versionNumber; }

std::string ReportTexts::DifficultyName() { return DifficultyName(State().Difficulty); }

}  // namespace game
