// Saving and loading the global state and the three local top-score tables.
#include <charconv>
#include <nlohmann/json.hpp>

#include "core/global_vars.hpp"
#include "core/settings_keys.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/engine.hpp"

namespace game {
namespace {

engine::SettingsStore& Store() { return engine::Engine::Current().store(); }

struct Table {
  const char* key;
  std::array<int, 4> GlobalVars::*scores;
};
constexpr Table kTables[] = {
    {keys::kEasyScores, &GlobalVars::EasyScores},
    {keys::kNormalScores, &GlobalVars::NormalScores},
    {keys::kExtremeScores, &GlobalVars::ExtremeScores},
};

// A stored score: decimal text as written by SaveHighScores, or a JSON integer; anything
// else reads as 0.
int ScoreOf(const nlohmann::json& entry) {
  if (!entry.is_object()) return 0;
  auto it = entry.find("score");
  if (it == entry.end()) return 0;
  if (it->is_number_integer()) {
    const auto v = it->get<long long>();
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
  }
  if (!it->is_string()) return 0;
  const std::string& s = it->get_ref<const std::string&>();
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

}  // namespace

std::array<int, 4>* GlobalVars::ScoresFor(Difficulties difficulty) {
  switch (difficulty) {
    case Difficulties::Easy: return &EasyScores;
    case Difficulties::Normal: return &NormalScores;
    case Difficulties::Extreme: return &ExtremeScores;
  }
  return nullptr;
}

void GlobalVars::LoadData() {
  auto& s = Store();
  Language = static_cast<Languages>(s.GetInt(keys::kLanguage, 0));
  soundsOn = s.GetInt(keys::kSoundsOn, 1) != 0;
  musicOn = s.GetInt(keys::kMusicOn, 1) != 0;
  CurrentColor = s.GetInt(keys::kCurrentColor, 0);
  UserGUID = s.GetString(keys::kUserGuid, keys::kTestGuid);
  if (UserGUID.empty() || UserGUID == keys::kTestGuid) UserGUID = engine::Random::NewGuid();
  TotalPlays = s.GetInt(keys::kTotalPlays, 0);
}

void GlobalVars::PutSettings() {
  auto& s = Store();
  // Only what changed: the menus re-apply the stored language at every scene load.
  auto put = [&s](const char* key, int value) {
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
  s.Save();
}

std::string GlobalVars::SaveToJSON(int index, int score) {
  nlohmann::ordered_json entry;
  entry["id"] = std::to_string(index);
  entry["score"] = std::to_string(score);
  return entry.dump();
}

void GlobalVars::SaveHighScores() {
  for (const auto& table : kTables) {
    std::string text = "{\"";
    text += table.key;
    text += "\":[";
    const auto& scores = this->*(table.scores);
    for (int i = 0; i < 4; ++i) {
      if (i) text += ',';
      text += SaveToJSON(i, scores[static_cast<std::size_t>(i)]);
    }
    text += "]}";
    Store().SetString(table.key, text);
  }
  Store().Save();
}

void GlobalVars::LoadHighScores() {
  for (const auto& table : kTables) {
    auto& scores = this->*(table.scores);
    const std::string text = Store().GetString(table.key, keys::kNoScores);
    if (text == keys::kNoScores) {
      scores = {0, 0, 0, 0};
      continue;
    }
    // Only SaveHighScores writes these texts; anything else is read as far as it is sound.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    const auto member = doc.is_object() ? doc.find(table.key) : doc.end();
    if (doc.is_discarded() || !doc.is_object() || member == doc.end() || !member->is_array()) {
      engine::Log::Warning(std::string("Stored top scores under ") + table.key + " are unreadable; keeping zeros");
      continue;
    }
    const std::size_t n = std::min<std::size_t>(member->size(), 4);
    if (member->size() > 4) engine::Log::Warning(std::string("Stored top scores under ") + table.key + " have more than four entries; extra ones ignored");
    for (std::size_t i = 0; i < n; ++i) scores[i] = ScoreOf((*member)[i]);
  }
}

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
