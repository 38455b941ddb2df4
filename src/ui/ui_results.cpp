// The results screen after a run, the score labels of the main menu and the local boards.
#include <string>

#include "core/global_vars.hpp"
#include "core/settings_keys.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pulse_animation.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/banner_controller.hpp"
#include "ui/ui_controller.hpp"
#include "util/util.hpp"

namespace game {
namespace {

void Write(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

// Writes a board's entries into its labels, best first; missing labels are skipped.
void FillBoard(const std::array<int, 4>& scores, const std::vector<engine::Text*>& labels) {
  for (std::size_t i = 0; i < scores.size() && i < labels.size(); ++i) Write(labels[i], std::to_string(scores[i]));
}

}  // namespace

void UIController::ShowResults() {
  engine::Log::Info("===========>> UI Controller <<=========== ShowResults");
  // Every other results screen shows the results banner; the count outlives the launch.
  auto& store = engine::Engine::Current().store();
  store.SetInt(keys::kBannerShowCount, store.GetInt(keys::kBannerShowCount, 0) + 1);
  store.Save();
  const int shown = store.GetInt(keys::kBannerShowCount, 0);
  engine::Log::Info("====== Banner_Show_Count ======= " + std::to_string(shown));
  if (ResultsBannerButton) ResultsBannerButton->gameObject().SetActive(shown % 2 == 0);

  GlobalVars* g = GlobalVars::Instance();
  if (g) {
    g->GamePauseState = PauseState::Default;
    g->InResults = true;
  }
  engine::ShowScreen(TutorialImage, false);

  const int last = Util::GetLastScore();
  const int best = Util::GetBestScoreOf(g ? g->Difficulty : Difficulties::Normal);
  Write(ScoreText, Util::ScoreText + ": " + std::to_string(last));
  Write(BestText, Util::BestText + ": " + std::to_string(best));
  // The best already counts this run, so equal is the new best.
  const bool newBest = last >= best;
  if (NewScoreText) NewScoreText->SetActive(newBest);
  if (BestTextHighlight) {
    if (newBest)
      BestTextHighlight->Play();
    else
      BestTextHighlight->Stop();
  }

  engine::ShowScreen(Screen(ScreenType::Results), true);
  ButtonSelect(ResultsPlayButton);
  if (g) g->CheckScores(last);

  // The banner controller was handed both banners when the scene was built.
  BannerController* banners = BannerController::Instance();
  if (banners) banners->rotateAd();
  // A results banner with no picture to show (none sent, or it never arrived) is not shown.
  if (ResultsBannerButton && (!banners || !banners->ResultsHasPicture()))
    ResultsBannerButton->gameObject().SetActive(false);
  GoogleAnalyticsController::reportResultsScreen();
  GoogleAnalyticsController::reportGameOver();
  FCMController::reportResultsScreen();
  FCMController::reportGameOver();
  OnMainHide(true);
}

void UIController::SetBestText(int point) { Write(textBest, Util::BestText + "\n" + std::to_string(point)); }
// The Extreme best carries the same caption as the Normal best.
void UIController::SetExtremeBestText(int point) {
  Write(textExtremeBest, Util::BestText + "\n" + std::to_string(point));
}
void UIController::SetLastText(int point) { Write(textLast, Util::LastText + "\n" + std::to_string(point)); }

void UIController::SetUIBestScore(int point) {
  if (self) self->SetBestText(point);
}
void UIController::SetUILastScore(int point) {
  if (self) self->SetLastText(point);
}

void UIController::SetScores() {
  const GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  FillBoard(g->EasyScores, EasyScoreList);
  FillBoard(g->NormalScores, NormalScoreList);
  FillBoard(g->ExtremeScores, ExtremeScoreList);
}

void UIController::OnClickResultsClose() {
  OnMainHide(false);
  engine::ShowScreen(Screen(ScreenType::Results), false);
  if (BestTextHighlight) BestTextHighlight->Stop();
  ButtonSelect(StartButton);
  GoogleAnalyticsController::reportMainMenuScreen();
  FCMController::reportMainMenuScreen();
}

}  // namespace game
