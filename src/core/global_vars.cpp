#include "core/global_vars.hpp"

#include "core/build_settings.hpp"
#include "core/player_preferences.hpp"
#include "core/scene_values.hpp"
#include "core/settings_keys.hpp"
#include "core/system_language.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/engine.hpp"

namespace game {

GlobalVars::GlobalVars() : gameURL(BuildSettings::Get().STORE_PAGE_URL) {}

void GlobalVars::Awake() {
  _instance = this;
  if (!created_) {
    engine::Engine::Current().world().DontDestroyOnLoad(gameObject());
    created_ = true;
  }
  EasyScores = {0, 0, 0, 0};
  NormalScores = {0, 0, 0, 0};
  ExtremeScores = {0, 0, 0, 0};
  datafilebaseurl = BuildSettings::Get().CONTENT_BASE_URL + "/android/datafiles/googleplay/plimbyroad/";
  DEFAULTVERSIONUMBER = BuildSettings::Get().BUILD_NUMBER;
  // Build switches as set for this build (the runner may override them).
  FIRSTRUNDEBUG = SceneValues::Bool("FIRSTRUNDEBUG", FIRSTRUNDEBUG);
  FIRETV = SceneValues::Bool("FIRETV", FIRETV);
  SERVERFOLDER = SceneValues::Text("SERVERFOLDER", SERVERFOLDER);
}

void GlobalVars::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

std::string GlobalVars::GetAdminURL() const {
  return datafilebaseurl + SERVERFOLDER + (SERVERFOLDER == "debug/" ? admintestfilename : adminfilename);
}

std::string GlobalVars::GetDataURL() const { return datafilebaseurl + SERVERFOLDER + datafilename; }

void GlobalVars::SetData() {
  auto& e = engine::Engine::Current();
  e.platform().SetKeepScreenOn(true);
  TotalLaunches = e.store().GetInt(keys::kSavedFirstRun, 0);
  thisAd = 0;
  const bool firstRun = FIRSTRUNDEBUG || TotalLaunches == 0;
  if (FIRSTRUNDEBUG) TotalLaunches = 0;
  if (firstRun) {
    engine::Log::Info("Running for the first time!");
    soundsOn = true;
    musicOn = true;
    UserGUID = engine::Random::NewGuid();
    TotalPlays = 0;
    // A new player meets the game in the system's language, when it is one of ours; a language
    // already chosen in this data folder stays.
    Language = e.store().HasKey(keys::kLanguage) ? static_cast<Languages>(e.store().GetInt(keys::kLanguage, 0))
                                                 : SystemLanguage();
    SaveData();
  } else {
    LoadData();
    LoadHighScores();
  }
  PlayerPreferences::Load(e.store());
  TotalLaunches += 1;
  e.store().SetInt(keys::kSavedFirstRun, TotalLaunches);
}

}  // namespace game
