#pragma once
#include <string>

namespace game {

// Stored and compared as these integers: Normal is 2, not 1.
enum class Difficulties : int { Easy = 0, Extreme = 1, Normal = 2 };

// The saved interface language. The text table orders its languages differently
// (Util::LanguageType); the language handlers set both.
enum class Languages : int { ENGLISH = 0, SPANISH = 1, FRENCH = 2, PORTUGUESE = 3, GERMAN = 4, NONE = -1 };

enum class PauseState : int { Default = 0, InGameplay = 1, StartingPause = 2, Paused = 3, ClosingPause = 4 };

enum class LoadingState : int {
  AppStart = 0,
  LoadingAdmin = 1,
  LoadingAdminFinished = 2,
  LoadingData = 3,
  LoadingDataFinished = 4,
  LoadingTimeOut = 7,
  ServerAllDataFinished = 14,
  ServerError = 15,
  StartMenus = 16,
  NetworkError = 17,
  InitLoading = 20,
};
const char* LoadingStateName(LoadingState state);

// One banner of the admin file: the link opened on click and its picture.
struct Banners {
  std::string bannerURL;
  std::string imageURL;  // the build's default banner picture until the admin file names one
  Banners();
};

}  // namespace game
