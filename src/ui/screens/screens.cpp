#include "ui/screens/screens.hpp"

#include <string>

#include "core/global_vars.hpp"
#include "core/settings_keys.hpp"
#include "core/store_rules.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pulse_animation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "gameplay/presentation/reduce_motion.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/banner_controller.hpp"
#include "util/util.hpp"

namespace game {
namespace {

void Show(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

void Send(const Reports& reports) {
  for (auto* report : reports)
    if (report) report();
}

// During a run the back key pauses it (not once it is over).
void PauseTheRun(UIController& ui) {
  if (ui.runStarted() && ui.Gman && !ui.Gman->gameOver()) ui.Gman->OnClickPause();
}

}  // namespace

MenuScreens::MenuScreens(UIController& ui)
    : mainMenu(ui),
      help(ui),
      moreGames(ui),
      settings(ui),
      colors(ui),
      languages(ui),
      leaderboards(ui),
      statistics(ui),
      consent(ui),
      pause(ui),
      results(ui),
      tutorial(ui),
      controls(ui) {
  stack.SetBase(mainMenu);
  for (Screen* s : std::initializer_list<Screen*>{&help, &moreGames, &settings, &colors, &languages, &leaderboards,
                                                  &statistics, &consent, &pause, &results, &tutorial, &controls})
    stack.Add(*s);
  // Whatever shows or hides a screen (the run controller opens the pause screen), the stack
  // follows at once.
  changesToken = engine::ScreenChanges().Add([this](engine::GameObject*, bool) { stack.Follow(); });
}

MenuScreens::~MenuScreens() { engine::ScreenChanges().Remove(changesToken); }

void MenuScreens::Detach() {
  engine::ScreenChanges().Remove(changesToken);
  stack.Release();
}

// --- the main menu ---------------------------------------------------------------

void MainMenuScreen::Back() { PauseTheRun(ui_); }

// --- the simple screens ------------------------------------------------------------

engine::GameObject* OverlayScreen::Root() const { return ui_.Screen(row_.screen); }

void OverlayScreen::Open() {
  if (row_.hidesMainButtons) ui_.OnMainHide(true);
  engine::ShowScreen(Root(), true);
  if (row_.replacesSettings) engine::ShowScreen(ui_.Screen(ScreenType::Settings), false);
  ui_.ButtonSelect(ui_.*row_.closeButton);
  Opened();
  if (row_.hidesMainBanner) ui_.HideMainBanner();
  Send(row_.gaOpened);
  Send(row_.fbOpened);
}

void OverlayScreen::Close() {
  if (row_.hidesMainButtons) ui_.OnMainHide(false);
  engine::ShowScreen(Root(), false);
  Closed();
  ui_.ButtonSelect(FocusOnClose());
  Send(row_.gaClosed);
  Send(row_.fbClosed);
}

engine::Button* LanguagesScreen::FocusOnClose() const {
  engine::Button* languages = OverlayScreen::FocusOnClose();
  const bool shown = languages && languages->gameObject().activeInHierarchy();
  return shown ? languages : ui_.StartButton;
}

void LeaderboardsScreen::Opened() { ui_.SetScores(); }

void StatisticsScreen::Opened() {
  engine::ShowScreen(ui_.Screen(ScreenType::Leaderboards), false);
  ui_.FillStatistics();
}

void StatisticsScreen::Closed() { engine::ShowScreen(ui_.Screen(ScreenType::Leaderboards), true); }

void MoreGamesScreen::Opened() {
  for (engine::Button* b : ui_.MoreGamesBtns) Show(b, false);
  const GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  // As many buttons as there are banners and button widgets; each shows its banner's picture.
  for (std::size_t i = 0; i < g->BannerList.size() && i < ui_.MoreGamesBtns.size(); ++i) {
    engine::Button* b = ui_.MoreGamesBtns[i];
    if (!b) continue;
    Show(b, true);
    const auto& children = b->gameObject().children();
    engine::Image* picture = children.empty() ? nullptr : children.front()->GetComponent<engine::Image>();
    if (picture && g->MainWidget(static_cast<int>(i))) picture->sprite = g->MainPicture(static_cast<int>(i));
  }
}

// --- pause -----------------------------------------------------------------------

engine::GameObject* PauseScreen::Root() const { return ui_.Screen(ScreenType::Pause); }

void PauseScreen::Close() {
  engine::Engine::Current().time().timeScale = 1.0f;
  if (auto* audio = AudioManager::Instance()) audio->ResumeMusic();
  GlobalVars* g = GlobalVars::Instance();
  if (g) g->GamePauseState = PauseState::InGameplay;
  engine::ShowScreen(Root(), false);
  if (g && g->soundsOn)
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundFX_Click();
}

// --- results ---------------------------------------------------------------------

engine::GameObject* ResultsScreen::Root() const { return ui_.Screen(ScreenType::Results); }

void ResultsScreen::Open() {
  engine::Log::Info("===========>> UI Controller <<=========== ShowResults");
  // Every other results screen shows the results banner; the count outlives the launch.
  auto& store = engine::Engine::Current().store();
  store.SetInt(keys::kBannerShowCount, PlusOne(store.GetInt(keys::kBannerShowCount, 0)));
  store.Save();
  const int shown = store.GetInt(keys::kBannerShowCount, 0);
  engine::Log::Info("====== Banner_Show_Count ======= " + std::to_string(shown));
  Show(ui_.ResultsBannerButton, shown % 2 == 0);

  GlobalVars* g = GlobalVars::Instance();
  if (g) {
    g->GamePauseState = PauseState::Default;
    g->InResults = true;
  }
  engine::ShowScreen(ui_.TutorialImage, false);

  const int last = Util::GetLastScore();
  const int best = Util::GetBestScoreOf(g ? g->Difficulty : Difficulties::Normal);
  if (ui_.ScoreText) ui_.ScoreText->text = Util::ScoreText + ": " + std::to_string(last);
  if (ui_.BestText) ui_.BestText->text = Util::BestText + ": " + std::to_string(best);
  // The best already counts this run, so equal is the new best; a run of 0 beats nothing.
  const bool newBest = last >= best && last > 0;
  if (ui_.ToBeatText) {
    ui_.ToBeatText->text = newBest ? std::string() : Util::ToBeatLine(best - last + 1);
    ui_.ToBeatText->gameObject().SetActive(!newBest);
  }
  if (ui_.NewScoreText) ui_.NewScoreText->SetActive(newBest);
  if (ui_.BestTextHighlight) {
    // Reduce motion: the new best is told by its badge, without the pulse.
    if (newBest && !ReduceMotion::Enabled())
      ui_.BestTextHighlight->Play();
    else
      ui_.BestTextHighlight->Stop();
  }

  engine::ShowScreen(Root(), true);
  ui_.ButtonSelect(ui_.ResultsPlayButton);
  if (g) g->CheckScores(last);

  // The banner controller was handed both banners when the scene was built.
  BannerController* banners = BannerController::Instance();
  if (banners) banners->rotateAd();
  // A results banner with no picture to show (none sent, or it never arrived) is not shown.
  if (!banners || !banners->ResultsHasPicture()) Show(ui_.ResultsBannerButton, false);
  CloseUpResults();
  // A new best rings the reward; any other run the results sting. The music waits for either.
  if (newBest && ui_.Gman)
    ui_.Gman->CelebrateNewBest();
  else if (auto* audio = AudioManager::Instance())
    audio->PlaySoundFX_Results();
  GoogleAnalyticsController::reportResultsScreen();
  GoogleAnalyticsController::reportGameOver();
  FCMController::reportResultsScreen();
  FCMController::reportGameOver();
  ui_.OnMainHide(true);
}

void ResultsScreen::CloseUpResults() {
  const bool banner = ui_.ResultsBannerButton && ui_.ResultsBannerButton->gameObject().activeSelf();
  if (ui_.LayOutResults) ui_.LayOutResults(banner);
}

void ResultsScreen::Close() {
  ui_.OnMainHide(false);
  engine::ShowScreen(Root(), false);
  if (ui_.BestTextHighlight) ui_.BestTextHighlight->Stop();
  ui_.ButtonSelect(ui_.StartButton);
  GoogleAnalyticsController::reportMainMenuScreen();
  FCMController::reportMainMenuScreen();
}

// --- tutorial --------------------------------------------------------------------

engine::GameObject* TutorialScreen::Root() const { return ui_.TutorialImage; }

void TutorialScreen::Back() { PauseTheRun(ui_); }

void TutorialScreen::Open() {
  const bool seasoned = Util::GetBestScore() > 4 || Util::GetEasyBestScore() > 4 || Util::GetExtremeBestScore() > 4;
  if (seasoned) {
    if (ui_.tutorialText) {
      ui_.tutorialText->fontSize = 80;
      ui_.tutorialText->text = "'Tap to Start'";
    }
    if (ui_.tutorialSubImage)
      if (auto* rect = ui_.tutorialSubImage->GetComponent<engine::RectTransform>()) rect->size.x = 600;
  }
  engine::ShowScreen(ui_.TutorialImage, true);
}

}  // namespace game
