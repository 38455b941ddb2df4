#include "core/global_vars.hpp"

#include <algorithm>

#include "core/build_settings.hpp"
#include "core/controls.hpp"
#include "core/player_preferences.hpp"
#include "core/scene_values.hpp"
#include "core/settings_keys.hpp"
#include "core/store_rules.hpp"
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
  RegisterStoreRules(e.store());
  // A file this launch could not read, merged once it can be: the game takes in what it holds.
  e.store().SetMergedListener([] {
    if (GlobalVars* g = GlobalVars::Instance()) g->OnStoreMerged();
  });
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
    // already chosen in this data folder stays (and one the launch could not read is not
    // replaced: the system's language is no choice of the player's).
    Language = e.store().HasKey(keys::kLanguage) ? static_cast<Languages>(e.store().GetInt(keys::kLanguage, 0))
               : e.store().read()                ? SystemLanguage()
                                                 : Languages::ENGLISH;
    // The launch count goes in the same save as the new player: a first launch killed at any
    // moment leaves no player or one, never a second id for the same player next time.
    TotalLaunches = PlusOne(TotalLaunches);
    e.store().SetInt(keys::kSavedFirstRun, TotalLaunches);
    SaveData();
  } else {
    LoadData();
    LoadHighScores();
  }
  PlayerPreferences::Load(e.store());
  LoadControls(e.actions(), e.store());
  if (firstRun) return;
  TotalLaunches = PlusOne(TotalLaunches);
  e.store().SetInt(keys::kSavedFirstRun, TotalLaunches);
}

void GlobalVars::OnStoreMerged() {
  const int launches = engine::Engine::Current().store().GetInt(keys::kSavedFirstRun, 0);
  LoadData();
  LoadHighScores();
  PlayerPreferences::Load(engine::Engine::Current().store());
  LoadControls(engine::Engine::Current().actions(), engine::Engine::Current().store());
  TotalLaunches = std::max(TotalLaunches, launches);
}

}  // namespace game
