/*
 * Turns occurrences in the game into a screen name or a three-part event and passes it to the sink
 * the template is instantiated for. Button presses share one helper that fills in the player's
 * state and play count, while the launch, version and game-over events choose their own texts.
 * Some operations also track an attribution slot, a step that compiles to nothing for a sink that
 * does not track. The bodies live here and not in the header, so the explicit instantiations at
 * the end are what give the two sinks their code.
 */
#include "telemetry/report_catalogue.hpp"

#include "core/difficulty.hpp"
#include "engine/core/log.hpp"
#include "telemetry/adjust.hpp"
#include "telemetry/attribution_slots.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "telemetry/report_texts.hpp"

namespace game {
namespace {

// The test is made at compile time, so for a sink with kTracksAttribution false the body is empty.
// Callers can name a slot without asking which sink they run in.
template <class Sink>
void Track(AttributionSlot slot) {
  if constexpr (Sink::kTracksAttribution) AttributionSlots::Track(slot);
}

// A button press: the player's state and the plays so far.
template <class Sink>
void ReportButton(std::string name) {
  // The name is taken by value and moved on, so a text put together by the caller is not copied at
  // this step. Button events differ in the name alone: "Play" may travel with "New Player" and
  // "Total plays: 0".
  Sink::reportEvent(std::move(name), ReportTexts::PlayerState(), ReportTexts::Plays());
}

}  // namespace

template <class Sink>
void ReportCatalogue<Sink>::reportMainMenuScreen() {
  Sink::reportScreen("Home");
}
template <class Sink>
void ReportCatalogue<Sink>::reportSettingsScreen() {
  Sink::reportScreen("Settings");
}
template <class Sink>
void ReportCatalogue<Sink>::reportColorsScreen() {
  Sink::reportScreen("Colors");
}
template <class Sink>
void ReportCatalogue<Sink>::reportHelpScreen() {
  Sink::reportScreen("Help");
}
template <class Sink>
void ReportCatalogue<Sink>::reportGameplayExtremeScreen() {
  Sink::reportScreen("Gameplay Extreme");
}
template <class Sink>
void ReportCatalogue<Sink>::reportGameplayUnlockedScreen() {
  // The name follows the difficulty set at the moment of the call, so the difficulty has to be
  // chosen before the screen is reported.
  Sink::reportScreen(ReportTexts::Difficulty().unlockedScreen);
}
template <class Sink>
void ReportCatalogue<Sink>::reportVersionScreen() {
  Sink::reportScreen("Version Check");
}
template <class Sink>
void ReportCatalogue<Sink>::reportMaintenanceScreen() {
  Sink::reportScreen("Maintenance");
}
template <class Sink>
void ReportCatalogue<Sink>::reportResultsScreen() {
  Sink::reportScreen("Results");
}
template <class Sink>
void ReportCatalogue<Sink>::reportMoreGamesScreen() {
  Sink::reportScreen("More Games");
  // Attribution counts the screen being shown. The press of the More Games button is a separate
  // event and tracks no slot.
  Track<Sink>(AttributionSlot::ADJUSTMOREGAMESSCREEN);
}
template <class Sink>
void ReportCatalogue<Sink>::reportTournamentScreen() {
  Sink::reportScreen("Tournament");
}

template <class Sink>
void ReportCatalogue<Sink>::reportDailyScreen() {
  Sink::reportScreen("Gameplay Daily");
}
template <class Sink>
void ReportCatalogue<Sink>::reportDailyResultsScreen() {
  Sink::reportScreen("Daily Results");
}
template <class Sink>
void ReportCatalogue<Sink>::reportDailyButtonEvent() {
  ReportButton<Sink>("Daily");
}
template <class Sink>
void ReportCatalogue<Sink>::reportDailyOver(int score, int streak) {
  // A score of 120 and a streak of 3 travel as "Score: 120" and "Streak: 3". The numbers stay out
  // of the name, so it is the same for every run.
  Sink::reportEvent("Daily Game Over", "Score: " + std::to_string(score), "Streak: " + std::to_string(streak));
}

template <class Sink>
void ReportCatalogue<Sink>::reportRaceScreen() {
  Sink::reportScreen("Gameplay Race");
}
template <class Sink>
void ReportCatalogue<Sink>::reportRaceResultsScreen() {
  Sink::reportScreen("Race Results");
}
template <class Sink>
void ReportCatalogue<Sink>::reportRaceOver(int score, int ghost) {
  Sink::reportEvent("Race Game Over", "Score: " + std::to_string(score), "Ghost: " + std::to_string(ghost));
}

template <class Sink>
void ReportCatalogue<Sink>::reportLaunchAppEvent() {
  Sink::reportEvent("Launch App (" + std::to_string(ReportTexts::DEFAULTVERSIONUMBER()) + ")",
                    ReportTexts::PlayerState(), ReportTexts::Launches());
  // Both steps exist for the tracking sink alone, so a launch reported to both sinks asks for the
  // id once. The slot is tracked whether or not the callback has run yet.
  if constexpr (Sink::kTracksAttribution) {
    Adjust::getGoogleAdId([](const std::string& id) { engine::Log::Info("Adjust googleadid " + id); });
    AttributionSlots::Track(AttributionSlot::ADJUSTLAUNCHAPP);
  }
}
template <class Sink>
void ReportCatalogue<Sink>::reportPlayButtonEvent() {
  ReportButton<Sink>("Play");
}
template <class Sink>
void ReportCatalogue<Sink>::reportReplayButtonEvent() {
  ReportButton<Sink>("Replay");
}
template <class Sink>
void ReportCatalogue<Sink>::reportHelpButtonEvent() {
  ReportButton<Sink>("Help");
}
template <class Sink>
void ReportCatalogue<Sink>::reportSettingsButtonEvent() {
  ReportButton<Sink>("Settings");
}
template <class Sink>
void ReportCatalogue<Sink>::reportColorsButtonEvent() {
  ReportButton<Sink>("Colors");
}
template <class Sink>
void ReportCatalogue<Sink>::reportMoreGamesButtonEvent() {
  ReportButton<Sink>("More Games");
}
template <class Sink>
void ReportCatalogue<Sink>::reportFacebookButtonEvent() {
  ReportButton<Sink>("Facebook");
}
template <class Sink>
void ReportCatalogue<Sink>::reportBannerButtonEvent(int index, const std::string& bannerurl) {
  // Index and link become part of the name: index 2 gives "More Games Banner 2 " followed by the
  // link. With an empty link the name ends in that space.
  ReportButton<Sink>("More Games Banner " + std::to_string(index) + " " + bannerurl);
  Track<Sink>(AttributionSlot::ADJUSTMOREGAMESBANNER);
}
template <class Sink>
void ReportCatalogue<Sink>::reportMainBannerEvent(const std::string& url) {
  ReportButton<Sink>("Main Banner Selected: " + url);
  // The slot is tracked for each call, even when the link is empty.
  Track<Sink>(AttributionSlot::ADJUSTMAINBANNER);
}
template <class Sink>
void ReportCatalogue<Sink>::reportResultsBannerEvent(const std::string& url) {
  ReportButton<Sink>("Results Banner Selected: " + url);
  Track<Sink>(AttributionSlot::ADJUSTRESULTSBANNER);
}
template <class Sink>
void ReportCatalogue<Sink>::reportGameOver() {
  // Both scores are read during the call, so the finished run's score must be stored first, or the
  // event carries the older one.
  Sink::reportEvent(ReportTexts::Difficulty().gameOverEvent, ReportTexts::LastScore(), ReportTexts::BestScore());
}
template <class Sink>
void ReportCatalogue<Sink>::reportVersionButtonEvent() {
  // Parameter and value read as a step from this build to the one the server asks for, such as
  // "41" and "45 from Version Screen".
  Sink::reportEvent("Version Update", std::to_string(ReportTexts::DEFAULTVERSIONUMBER()),
                    std::to_string(ReportTexts::versionNumber()) + " from Version Screen");
}
template <class Sink>
void ReportCatalogue<Sink>::reportLanguageClickEvent(const std::string& language) {
  // A repeat of the last language this sink was given is not reported again.
  if (language != prevLanguage) ReportButton<Sink>("Language Selected: " + language);
  // Just the last language is kept, so A, B, A gives three reports and A, A gives one. The text
  // starts out empty, so an empty language given first is not reported.
  prevLanguage = language;
}
template <class Sink>
void ReportCatalogue<Sink>::reportColorClickEvent(const std::string& colorType) {
  ReportButton<Sink>("Color BG Selected: " + colorType);
}
template <class Sink>
void ReportCatalogue<Sink>::reportSoundToggleEvent(bool soundon) {
  // The std::string on the left is needed, because two plain character pointers cannot be added.
  ReportButton<Sink>(std::string("Sound Toggle: ") + (soundon ? "True" : "False"));
}

template <class Sink>
void ReportCatalogue<Sink>::reportStatisticsScreen() {
  Sink::reportScreen("Statistics");
}
template <class Sink>
void ReportCatalogue<Sink>::reportSettingChangedEvent(const std::string& setting, const std::string& value) {
  // Setting and value are joined in the name, as in "Setting Changed: Music Volume 70", since the
  // helper fills the other two texts.
  ReportButton<Sink>("Setting Changed: " + setting + " " + value);
}

// A further sink needs its own line here, or calls to its operations fail to link.
template class ReportCatalogue<FCMController>;
template class ReportCatalogue<GoogleAnalyticsController>;

}  // namespace game
