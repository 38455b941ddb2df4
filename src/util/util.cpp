/*
 * Keeps the last score and the bests in the engine's settings store, and clears tweens and sets
 * the clock around a scene reload. The stored scores and the clean-up both go through the current
 * engine, while the language and its texts are static members.
 */
#include "util/util.hpp"

#include "core/difficulty.hpp"
#include "core/global_vars.hpp"
#include "engine/core/random.hpp"
#include "engine/engine.hpp"

namespace game {
namespace {
engine::SettingsStore& Store() { return engine::Engine::Current().store(); }
}  // namespace

int Util::GetBestScore() { return Store().GetInt(bestScore, 0); }
int Util::GetEasyBestScore() { return Store().GetInt(easybestScore, 0); }
int Util::GetExtremeBestScore() { return Store().GetInt(extremebestScore, 0); }
int Util::GetLastScore() { return Store().GetInt(lastScore, 0); }

int Util::GetBestScoreOf(Difficulties difficulty) {
  const DifficultyRow* row = FindDifficulty(difficulty);
  return row ? Store().GetInt(row->bestScoreKey, 0) : 0;
}

// The last score is always overwritten, but the best only rises: 40 against a best of 55 leaves
// 55. Without a GlobalVars instance the run counts as Easy.
void Util::SetLastScore(int score) {
  Store().SetInt(lastScore, score);
  const GlobalVars* g = GlobalVars::Instance();
  const Difficulties d = g ? g->Difficulty : Difficulties::Easy;
  if (const DifficultyRow* row = FindDifficulty(d))
    if (GetBestScoreOf(d) < score) Store().SetInt(row->bestScoreKey, score);
  Store().Save();
}

void Util::ResetScores() {
  // On purpose: the bests may go down here.
  Store().ResetInt(lastScore, 0);
  Store().ResetInt(bestScore, 0);
  Store().ResetInt(easybestScore, 0);
  Store().ResetInt(extremebestScore, 0);
}

// Scales in double and then narrows to float; equal bounds give that bound.
float Util::GetRandomNumber(float minimum, float maximum) {
  const double r = engine::Random::Value01();
  float v = static_cast<float>(r * (static_cast<double>(maximum) - minimum) + minimum);
  // Narrowing can round up to maximum: for 0 to 1, 0.99999999 becomes 1.0f, so step down to the
  // next float.
  if (maximum > minimum && v >= maximum) v = std::nextafter(maximum, minimum);
  return v;
}

void Util::CleanMemory() {
  auto& e = engine::Engine::Current();
  e.tweens().KillAll(false);
  // No collector to run: memory is released as objects go.
  auto& clock = e.time();
  if (e.platform().IsMobile()) {
    clock.targetFrameRate = 60;
    clock.fixedDeltaTime = 1.0f / 60.0f;
  } else {
    clock.targetFrameRate = 100;
    clock.fixedDeltaTime = 0.01f;
  }
  // Three fixed steps: 0.05 s on mobile, 0.03 s elsewhere.
  clock.maximumDeltaTime = 3.0f * clock.fixedDeltaTime;
}

void Util::ReloadLevel() {
  CleanMemory();
  auto& scenes = engine::Engine::Current().scenes();
  scenes.RequestLoad(scenes.activeIndex());
  // Repeats the clean-up so that tweens started during the request are killed too.
  CleanMemory();
}

void Util::ResetStatics() {
  ShowResults = false;
  Language = LanguageType::ENGLISH;
  HelpText.clear();
  LastText.clear();
  BestText.clear();
  ScoreText.clear();
  NewText.clear();
}

}  // namespace game
