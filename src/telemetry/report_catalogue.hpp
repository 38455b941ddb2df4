#pragma once
#include <string>

namespace game {

// The one catalogue of report operations both analytics sinks carry. Each operation builds its
// texts and hands them to its sink's delivery step, Sink::reportEvent(name, parameter, value)
// or Sink::reportScreen(name). All operations are class-wide and work from the first frame.
//
// Attribution is tracked once per occurrence: the occurrences that track a slot are always
// reported to both sinks, so only the sink with Sink::kTracksAttribution (the Google Analytics
// sink) tracks, and the service counts each occurrence once.
template <class Sink>
class ReportCatalogue {
 public:
  // The language given to this sink's last reportLanguageClickEvent; each sink has its own.
  static inline std::string prevLanguage;

  // Screens.
  static void reportMainMenuScreen();
  static void reportSettingsScreen();
  static void reportColorsScreen();
  static void reportHelpScreen();
  static void reportGameplayExtremeScreen();
  static void reportGameplayUnlockedScreen();
  static void reportVersionScreen();
  static void reportMaintenanceScreen();
  static void reportResultsScreen();
  static void reportMoreGamesScreen();
  static void reportTournamentScreen();
  static void reportStatisticsScreen();
  // Today's road (the daily run): its own screens and events.
  static void reportDailyScreen();
  static void reportDailyResultsScreen();
  // A race against a recorded run: its own screens and event.
  static void reportRaceScreen();
  static void reportRaceResultsScreen();

  // Events.
  static void reportLaunchAppEvent();
  static void reportPlayButtonEvent();
  static void reportReplayButtonEvent();
  static void reportHelpButtonEvent();
  static void reportSettingsButtonEvent();
  static void reportColorsButtonEvent();
  static void reportMoreGamesButtonEvent();
  static void reportFacebookButtonEvent();
  static void reportBannerButtonEvent(int index, const std::string& bannerurl);
  static void reportMainBannerEvent(const std::string& url);
  static void reportResultsBannerEvent(const std::string& url);
  static void reportGameOver();
  static void reportVersionButtonEvent();
  static void reportLanguageClickEvent(const std::string& language);
  static void reportColorClickEvent(const std::string& colorType);
  static void reportSoundToggleEvent(bool soundon);
  // A settings row beyond the original ones changed ("Music Volume", "70").
  static void reportSettingChangedEvent(const std::string& setting, const std::string& value);
  static void reportDailyButtonEvent();
  static void reportDailyOver(int score, int streak);
  static void reportRaceOver(int score, int ghost);
};

}  // namespace game
