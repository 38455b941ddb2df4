// The settings rows, the statistics screen and the first launch's usage-report question: their
// screens do the work (ui/screens/settings_screen.cpp); the handlers the rows name forward.
#include "telemetry/analytics_consent.hpp"
#include "ui/screens/screens.hpp"
#include "ui/ui_controller.hpp"

namespace game {

void UIController::OnSoundClicked() { screens_->settings.OnSoundClicked(); }
void UIController::OnMusicClicked() { screens_->settings.OnMusicClicked(); }
void UIController::OnReduceMotionClicked() { screens_->settings.OnReduceMotionClicked(); }
void UIController::OnGhostClicked() { screens_->settings.OnGhostClicked(); }
void UIController::OnLargerTextClicked() { screens_->settings.OnLargerTextClicked(); }
void UIController::OnUsageReportsClicked() { screens_->settings.OnUsageReportsClicked(); }

void UIController::OnClickControls() { screens_->controls.Open(); }
void UIController::OnClickStatistics() { screens_->statistics.Open(); }
void UIController::FillStatistics() { screens_->statistics.Fill(); }

void UIController::AskConsentIfDue() {
  if (consentAsked || !AnalyticsConsent::ShouldAsk()) return;
  consentAsked = true;
  screens_->consent.Open();
}

}  // namespace game
