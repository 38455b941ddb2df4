// The settings screen's rows (sound and music, the volumes, reduce motion, the text size, usage
// reports), the statistics screen and the first launch's usage-report question.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/difficulty.hpp"
#include "core/global_vars.hpp"
#include "core/player_preferences.hpp"
#include "core/run_statistics.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "telemetry/analytics_consent.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/screens/screens.hpp"
#include "util/captions.hpp"

namespace game {
namespace {

using GA = GoogleAnalyticsController;
using FB = FCMController;

// Callers pass the value read back from PlayerPreferences after the setter has run, so both
// services get what is stored rather than what was asked for.
void Report(const char* setting, const std::string& value) {
  GA::reportSettingChangedEvent(setting, value);
  FB::reportSettingChangedEvent(setting, value);
}

// Shows one pill of the pair and hides the other; either pointer may be null, and the other pill
// is still set.
void Pills(engine::GameObject* on, engine::GameObject* off, bool isOn) {
  if (on) on->SetActive(isOn);
  if (off) off->SetActive(!isOn);
}

// A row with a state pill whose caption says what pressing it does.
void Row(engine::GameObject* on, engine::GameObject* off, engine::Text* label, bool isOn, std::string_view turnOff,
         std::string_view turnOn) {
  Pills(on, off, isOn);
  if (label) label->text = std::string(isOn ? turnOff : turnOn);
}

// The text size row uses this caption too, so rewording "settings.volumeValue" changes more than
// the volumes.
std::string Percent(int value) { return captions::Format("settings.volumeValue", std::to_string(value)); }

// Reads soundsOn at the moment of the call, so a handler that changes the flag must do so first.
// Stays silent when there is no GlobalVars or no AudioManager.
void Click() {
  const GlobalVars* g = GlobalVars::Instance();
  if (g && g->soundsOn)
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundFX_Click();
}

// A length of play as hours and minutes ("1 h 05 min"), minutes and seconds below an hour.
std::string Duration(double seconds) {
  // Rounded once, before the split into units: 3599.6 becomes 3600 and reads "1 h 00 min", never
  // "59 min 60 s". A negative length counts as zero.
  const long long s = std::llround(seconds < 0 ? 0 : seconds);
  char text[48];
  // The hour form drops the leftover seconds: 3959 gives 3959 / 60 = 65, 65 % 60 = 5, so "1 h 05
  // min". Below an hour, 65 gives "1 min 05 s".
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
  else
    std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
  return text;
}

}  // namespace

// --- sound and music ------------------------------------------------------------

void SettingsScreen::ShowSoundRow() {
  const GlobalVars* g = GlobalVars::Instance();
  // Without GlobalVars the row shows sound as off and its caption offers to turn it on.
  Row(views_.SoundOn, views_.SoundOff, views_.SoundText, g && g->soundsOn, captions::Text("settings.soundOff"),
      captions::Text("settings.soundOn"));
}

void SettingsScreen::ShowMusicRow() {
  const GlobalVars* g = GlobalVars::Instance();
  Row(views_.MusicOn, views_.MusicOff, views_.MusicText, g && g->musicOn, captions::Text("settings.musicOff"),
      captions::Text("settings.musicOn"));
}

void SettingsScreen::OnSoundClicked() {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  // Flipped before everything below, because the row, both reports and the click read the new
  // flag.
  g->soundsOn = !g->soundsOn;
  g->PutSettings();
  ShowSoundRow();
  GA::reportSoundToggleEvent(g->soundsOn);
  FB::reportSoundToggleEvent(g->soundsOn);
  Click();  // turning sound on clicks, turning it off is silent
}

void SettingsScreen::OnMusicClicked() {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  g->musicOn = !g->musicOn;
  g->PutSettings();
  // The flag and the row change even without an AudioManager. Turning music on picks the track
  // from the current difficulty.
  if (auto* audio = AudioManager::Instance()) {
    if (g->musicOn)
      audio->PlayMusic(MusicTrackOf(g->Difficulty), true);
    else
      audio->StopMusic();
  }
  ShowMusicRow();
  // Depends on soundsOn, not musicOn, so it is heard in both directions while sounds are on.
  Click();
}

// --- volumes, comfort and usage reports ---------------------------------------------

void SettingsScreen::ShowPreferenceRows() {
  // Redraws all the preference rows from what is stored, so a handler stores first and then calls
  // this. Widgets that are null are skipped.
  const SettingsView::PreferenceRows& p = views_.Prefs;
  // The volume handlers call this method themselves, so a set that notified them would run them
  // again from inside their own refresh.
  if (p.musicVolume) p.musicVolume->SetValueWithoutNotify(PlayerPreferences::MusicVolume());
  if (p.effectsVolume) p.effectsVolume->SetValueWithoutNotify(PlayerPreferences::EffectsVolume());
  if (p.musicVolumeValue) p.musicVolumeValue->text = Percent(PlayerPreferences::MusicVolume());
  if (p.effectsVolumeValue) p.effectsVolumeValue->text = Percent(PlayerPreferences::EffectsVolume());
  if (p.textScaleValue) p.textScaleValue->text = Percent(PlayerPreferences::TextScale());
  Pills(p.reduceMotionOn, p.reduceMotionOff, PlayerPreferences::ReduceMotion());
  Pills(p.ghostOn, p.ghostOff, PlayerPreferences::Ghost());
  Pills(p.usageReportsOn, p.usageReportsOff, AnalyticsConsent::MaySend());
}

void SettingsScreen::OnMusicVolumeChanged(int percent, bool byPointer) {
  PlayerPreferences::SetMusicVolume(percent);
  ShowPreferenceRows();
  // A drag can change the value many times, so its report waits for OnVolumeDragEnded; a change
  // made without the pointer is reported here.
  if (!byPointer) Report("Music Volume", std::to_string(PlayerPreferences::MusicVolume()));
}

void SettingsScreen::OnEffectsVolumeChanged(int percent, bool byPointer) {
  PlayerPreferences::SetEffectsVolume(percent);
  ShowPreferenceRows();
  // The click is heard at the new volume, so the player hears what they chose.
  Click();
  if (!byPointer) Report("Effects Volume", std::to_string(PlayerPreferences::EffectsVolume()));
}

// Takes no value: it reports what the last change handler stored. The setting names must match the
// ones used there, or one setting would be reported under two names.
void SettingsScreen::OnVolumeDragEnded(bool music) {
  if (music)
    Report("Music Volume", std::to_string(PlayerPreferences::MusicVolume()));
  else
    Report("Effects Volume", std::to_string(PlayerPreferences::EffectsVolume()));
}

void SettingsScreen::OnReduceMotionClicked() {
  PlayerPreferences::SetReduceMotion(!PlayerPreferences::ReduceMotion());
  ShowPreferenceRows();
  Click();
  Report("Reduce Motion", PlayerPreferences::ReduceMotion() ? "On" : "Off");
}

void SettingsScreen::OnGhostClicked() {
  PlayerPreferences::SetGhost(!PlayerPreferences::Ghost());
  ShowPreferenceRows();
  Click();
  Report("Ghost", PlayerPreferences::Ghost() ? "On" : "Off");
}

void SettingsScreen::OnLargerTextClicked() {
  // One button steps through the sizes; NextTextScale picks the one after the stored size.
  PlayerPreferences::SetTextScale(PlayerPreferences::NextTextScale(PlayerPreferences::TextScale()));
  ShowPreferenceRows();
  Click();
  Report("Text Size", std::to_string(PlayerPreferences::TextScale()));
}

// The answer itself is not reported: it is what decides whether anything is.
void SettingsScreen::OnUsageReportsClicked() {
  // When the choice is not the player's, a press changes nothing and makes no click.
  if (!AnalyticsConsent::PlayerDecides()) return;
  AnalyticsConsent::Answer(!AnalyticsConsent::MaySend());
  ShowPreferenceRows();
  Click();
}

// --- statistics ---------------------------------------------------------------------

void StatisticsScreen::Fill() {
  const RunStatistics::Totals t = RunStatistics::Current();
  // Matched to StatisticsValues by position alone, so a figure added or moved here must move in
  // the view's list too.
  const std::string values[] = {std::to_string(t.Runs(Difficulties::Easy)),
                                std::to_string(t.Runs(Difficulties::Normal)),
                                std::to_string(t.Runs(Difficulties::Extreme)),
                                std::to_string(t.gatesPassed),
                                Duration(t.longestRunSeconds),
                                Duration(t.secondsPlayed),
                                std::to_string(t.sessionBestStreak)};
  const std::vector<engine::Text*>& shown = views_.StatisticsValues;
  // Stops at the shorter of the two lists; a null slot is skipped but keeps its place, so later
  // figures do not shift.
  for (std::size_t i = 0; i < shown.size() && i < std::size(values); ++i)
    if (shown[i]) shown[i]->text = values[i];
}

void StatisticsScreen::Opened() {
  // Hides the boards directly instead of through their Close(), so their own closing step and
  // focus move do not run.
  engine::ShowScreen(host_.Screen(ScreenType::Leaderboards), false);
  Fill();
}

// Shown directly again, so LeaderboardsScreen::Opened() does not run a second time. This comes
// before the focus moves, so the boards are already back by then.
void StatisticsScreen::Closed() { engine::ShowScreen(host_.Screen(ScreenType::Leaderboards), true); }

// --- the usage-report question --------------------------------------------------------

void ConsentScreen::Answer(bool yes) {
  // Stored before the rows are redrawn, since the usage-report row reads MaySend().
  AnalyticsConsent::Answer(yes);
  Close();
  // SettingsScreen does not override Opened(), so its row is brought up to date here.
  settings_.ShowPreferenceRows();
}

}  // namespace game
