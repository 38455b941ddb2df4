#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/banner_store.hpp"
#include "core/game_types.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class Image;
struct Picture;
}  // namespace engine

namespace game {

// The one object holding the state shared between screens for the whole launch. It lives on
// the loading scene's persistent object; everything reaches it through Instance(). It carries
// the banners' pictures (BannerStore) beside their lists.
class GlobalVars : public engine::Component, public BannerStore {
 public:
  static GlobalVars* Instance() { return _instance; }
  static bool created() { return created_; }
  // Tests start each launch afresh.
  static void ResetStatics() {
    _instance = nullptr;
    created_ = false;
  }

  // Build switches (scene values).
  bool FIRSTRUNDEBUG = false;
  bool FIRETV = false;
  std::string SERVERFOLDER = "release/";

  // Counters.
  int TotalLaunches = 0;
  int TotalPlays = 0;

  // Speed and difficulty.
  Difficulties Difficulty = Difficulties::Easy;
  std::vector<float> Speeds, Speeds20, EasySpeeds, ExtremeSpeeds;
  std::vector<int> SpeedMilestones, Speed20Milestones, EasySpeedMilestones, ExtremeSpeedMilestones;
  int StartingScoreThreshold = 10;
  int NewSpeedsThreshold = 20;

  // Settings.
  Languages Language = Languages::ENGLISH;
  bool soundsOn = true;
  bool musicOn = true;
  int CurrentColor = 0;
  int ColorIndex = 0;
  std::string UserGUID;

  // Screen state.
  PauseState GamePauseState = PauseState::Default;
  bool InResults = false;

  // Loading and server configuration.
  LoadingState IsLoading = LoadingState::InitLoading;
  bool ServerError = false;
  std::string ServerMaintenance = "off";
  std::string ForcedUpdateFlag = "on";
  int ADMINFILEVERSION = 1;
  int versionNumber = 1110002;
  int DEFAULTVERSIONUMBER = 1110017;
  std::string datafilebaseurl;
  std::string datafilename = "gamedata04202018.txt";
  std::string adminfilename = "plimbyadmin.txt";
  std::string admintestfilename = "plimbyadmintest.txt";
  std::string gameURL;
  std::string GADEBUG = "off";

  // Banners.
  std::vector<Banners> BannerList;
  std::vector<Banners> ResultsBannerList;
  int BannersToShow = 0;
  int bannersLoaded = 0;
  int thisAd = 0;
  int thisAdResults = 0;

  // Local top-score tables, best first.
  std::array<int, 4> EasyScores{};
  std::array<int, 4> NormalScores{};
  std::array<int, 4> ExtremeScores{};

  GlobalVars();
  void Awake() override;
  void OnDestroy() override;

  void SetData();
  std::string GetAdminURL() const;
  std::string GetDataURL() const;

  // Saved data (global_vars_persistence.cpp).
  void LoadData();
  void SaveData();
  // Puts the four settings (sound, music, language, colour) into the store without saving: the
  // next save takes them to disk, and so does an orderly quit before it.
  void PutSettings();
  void LoadHighScores();
  void SaveHighScores();
  // The store merged in what a file it could not read at launch holds: the state takes it in.
  void OnStoreMerged();
  static std::string SaveToJSON(int index, int score);
  void CheckScores(int score);
  // The table of a difficulty; null for a value outside the three.
  std::array<int, 4>* ScoresFor(Difficulties difficulty);

 private:
  static inline GlobalVars* _instance = nullptr;
  static inline bool created_ = false;
};

}  // namespace game
