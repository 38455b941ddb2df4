// Saving and loading the global state and the three local top-score tables.
#include <nlohmann/json.hpp>

#include "core/difficulty.hpp"
#include "core/global_vars.hpp"
#include "core/settings_keys.hpp"
#include "core/top_scores_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/engine.hpp"

namespace game {
namespace {

engine::SettingsStore& Store() { return engine::Engine::Current().store(); }

}  // namespace

// Points into this object, so what the caller writes there changes the live table.
std::array<int, 4>* GlobalVars::ScoresFor(Difficulties difficulty) {
  const DifficultyRow* row = FindDifficulty(difficulty);
  return row ? &(this->*(row->topScores)) : nullptr;
}

void GlobalVars::LoadData() {
  auto& s = Store();
  Language = static_cast<Languages>(s.GetInt(keys::kLanguage, 0));
  soundsOn = s.GetInt(keys::kSoundsOn, 1) != 0;
  musicOn = s.GetInt(keys::kMusicOn, 1) != 0;
  CurrentColor = s.GetInt(keys::kCurrentColor, 0);
  UserGUID = s.GetString(keys::kUserGuid, keys::kTestGuid);
  // A missing key reads as the placeholder, so missing, empty and placeholder ids all get a new
  // one here. It lives in memory only until SaveData stores it.
  if (UserGUID.empty() || UserGUID == keys::kTestGuid) UserGUID = engine::Random::NewGuid();
  TotalPlays = s.GetInt(keys::kTotalPlays, 0);
}

void GlobalVars::PutSettings() {
  auto& s = Store();
  // Only what changed: the menus re-apply the stored language at every scene load.
  auto put = [&s](const char* key, int value) {
    // HasKey is asked first, since a setting equal to what GetInt gives for a missing key would
    // otherwise never be written.
    if (!s.HasKey(key) || s.GetInt(key) != value) s.SetInt(key, value);
  };
  put(keys::kSoundsOn, soundsOn ? 1 : 0);
  put(keys::kMusicOn, musicOn ? 1 : 0);
  put(keys::kLanguage, static_cast<int>(Language));
  put(keys::kCurrentColor, CurrentColor);
}

void GlobalVars::SaveData() {
  auto& s = Store();
  s.SetInt(keys::kSoundsOn, soundsOn ? 1 : 0);
  s.SetInt(keys::kMusicOn, musicOn ? 1 : 0);
  s.SetInt(keys::kLanguage, static_cast<int>(Language));
  s.SetInt(keys::kCurrentColor, CurrentColor);
  s.SetString(keys::kUserGuid, UserGUID);
  s.SetInt(keys::kTotalPlays, TotalPlays);
  // One save closes the group, so values put into the store just before the call reach disk with
  // it. SetData relies on this for the launch count.
  s.Save();
}

// Both numbers become JSON strings, and the ordered type keeps id ahead of score: (1, 25) gives
// {"id":"1","score":"25"}.
std::string GlobalVars::SaveToJSON(int index, int score) {
  nlohmann::ordered_json entry;
  entry["id"] = std::to_string(index);
  entry["score"] = std::to_string(score);
  return entry.dump();
}

void GlobalVars::SaveHighScores() {
  for (const DifficultyRow& table : DifficultyRows())
    Store().SetString(table.topScoresKey, TopScoresText(table.topScoresKey, this->*(table.topScores)));
  Store().Save();
}

void GlobalVars::LoadHighScores() {
  for (const DifficultyRow& table : DifficultyRows()) {
    auto& scores = this->*(table.topScores);
    const std::string text = Store().GetString(table.topScoresKey, keys::kNoScores);
    // The marker means nothing was saved, so the table is zeroed here, which also clears old
    // entries when it is loaded again.
    if (text == keys::kNoScores) {
      scores = {0, 0, 0, 0};
      continue;
    }
    // Only SaveHighScores writes these texts; anything else is read as far as it is sound.
    std::string warning;
    ReadTopScoresText(text, table.topScoresKey, scores, &warning);
    if (!warning.empty()) engine::Log::Warning(warning);
  }
}

// Inserts a score into the current difficulty's table, which must already be sorted best first.
// After a swap, score carries the displaced entry down: 15 into 30, 20, 10, 5 gives 30, 20, 15, 10
// and the 5 drops out. A tie goes below its equal, so 20 would give 30, 20, 20, 10. A score of 0
// leaves an empty table unchanged and saves nothing.
void GlobalVars::CheckScores(int score) {
  auto* table = ScoresFor(Difficulty);
  if (!table) return;
  bool changed = false;
  for (auto& entry : *table) {
    if (entry < score) {
      std::swap(entry, score);
      changed = true;
    }
  }
  if (changed) SaveHighScores();
}

}  // namespace game
