// The settings rows beyond sound and music on/off (music and effects volume, reduce motion,
// larger text, usage reports), the statistics screen and the first launch's usage-report
// question.
#include <cmath>
#include <cstdio>

#include "core/global_vars.hpp"
#include "core/player_preferences.hpp"
#include "core/run_statistics.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "telemetry/analytics_consent.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/screens/screens.hpp"
#include "ui/ui_controller.hpp"
#include "util/captions.hpp"

namespace game {
namespace {

using GA = GoogleAnalyticsController;
using FB = FCMController;

void Report(const char* setting, const std::string& value) {
  GA::reportSettingChangedEvent(setting, value);
  FB::reportSettingChangedEvent(setting, value);
}

void Pills(engine::GameObject* on, engine::GameObject* off, bool isOn) {
  if (on) on->SetActive(isOn);
  if (off) off->SetActive(!isOn);
}

std::string Percent(int value) { return captions::Format("settings.volumeValue", std::to_string(value)); }

void Click() {
  const GlobalVars* g = GlobalVars::Instance();
  if (g && g->soundsOn)
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundFX_Click();
}

// A length of play as hours and minutes ("1 h 05 min"), minutes and seconds below an hour.
std::string Duration(double seconds) {
  const long long s = std::llround(seconds < 0 ? 0 : seconds);
  char text[48];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
  else
    std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
  return text;
}

}  // namespace

void UIController::ShowPreferenceRows() {
  if (Prefs.musicVolume) Prefs.musicVolume->SetValueWithoutNotify(PlayerPreferences::MusicVolume());
  if (Prefs.effectsVolume) Prefs.effectsVolume->SetValueWithoutNotify(PlayerPreferences::EffectsVolume());
  if (Prefs.musicVolumeValue) Prefs.musicVolumeValue->text = Percent(PlayerPreferences::MusicVolume());
  if (Prefs.effectsVolumeValue) Prefs.effectsVolumeValue->text = Percent(PlayerPreferences::EffectsVolume());
  if (Prefs.textScaleValue) Prefs.textScaleValue->text = Percent(PlayerPreferences::TextScale());
  Pills(Prefs.reduceMotionOn, Prefs.reduceMotionOff, PlayerPreferences::ReduceMotion());
  Pills(Prefs.usageReportsOn, Prefs.usageReportsOff, AnalyticsConsent::MaySend());
}

void UIController::OnMusicVolumeChanged(int percent, bool byPointer) {
  PlayerPreferences::SetMusicVolume(percent);
  ShowPreferenceRows();
  if (!byPointer) Report("Music Volume", std::to_string(PlayerPreferences::MusicVolume()));
}

void UIController::OnEffectsVolumeChanged(int percent, bool byPointer) {
  PlayerPreferences::SetEffectsVolume(percent);
  ShowPreferenceRows();
  // The click is heard at the new volume, so the player hears what they chose.
  Click();
  if (!byPointer) Report("Effects Volume", std::to_string(PlayerPreferences::EffectsVolume()));
}

void UIController::OnVolumeDragEnded(bool music) {
  if (music)
    Report("Music Volume", std::to_string(PlayerPreferences::MusicVolume()));
  else
    Report("Effects Volume", std::to_string(PlayerPreferences::EffectsVolume()));
}

void UIController::OnReduceMotionClicked() {
  PlayerPreferences::SetReduceMotion(!PlayerPreferences::ReduceMotion());
  ShowPreferenceRows();
  Click();
  Report("Reduce Motion", PlayerPreferences::ReduceMotion() ? "On" : "Off");
}

void UIController::OnLargerTextClicked() {
  PlayerPreferences::SetTextScale(PlayerPreferences::NextTextScale(PlayerPreferences::TextScale()));
  ShowPreferenceRows();
  Click();
  Report("Text Size", std::to_string(PlayerPreferences::TextScale()));
}

// The answer itself is not reported: it is what decides whether anything is.
void UIController::OnUsageReportsClicked() {
  if (!AnalyticsConsent::PlayerDecides()) return;
  AnalyticsConsent::Answer(!AnalyticsConsent::MaySend());
  ShowPreferenceRows();
  Click();
}

// --- statistics ---------------------------------------------------------------------

void UIController::FillStatistics() {
  const RunStatistics::Totals t = RunStatistics::Current();
  const std::string values[] = {std::to_string(t.Runs(Difficulties::Easy)),
                                std::to_string(t.Runs(Difficulties::Normal)),
                                std::to_string(t.Runs(Difficulties::Extreme)),
                                std::to_string(t.gatesPassed),
                                Duration(t.longestRunSeconds),
                                Duration(t.secondsPlayed),
                                std::to_string(t.sessionBestStreak)};
  for (std::size_t i = 0; i < Prefs.statistics.size() && i < std::size(values); ++i)
    if (Prefs.statistics[i]) Prefs.statistics[i]->text = values[i];
}

void UIController::OnClickStatistics() { screens().statistics.Open(); }
void UIController::OnClickStatisticsClose() { screens().statistics.Close(); }

// --- the usage-report question --------------------------------------------------------

void UIController::AskConsentIfDue() {
  if (consentAsked || !AnalyticsConsent::ShouldAsk()) return;
  consentAsked = true;
  screens().consent.Open();
}

void UIController::OnConsentYes() {
  AnalyticsConsent::Answer(true);
  screens().consent.Close();
  ShowPreferenceRows();
}

void UIController::OnConsentNo() {
  AnalyticsConsent::Answer(false);
  screens().consent.Close();
  ShowPreferenceRows();
}

}  // namespace game
