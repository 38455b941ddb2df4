/*
 * Opens and closes the game scene's screens and keeps their stack in step. MenuScreens builds them
 * over one host, registers them with the stack and listens for screen changes, so showing or
 * hiding a root is enough to move the input. The overlays share one table-driven Open and Close
 * with small hooks for what is special to them. Results has three forms, ordinary, daily and race,
 * chosen by flags that are used up on opening. Widgets, the run and the singletons may be missing,
 * so they are mostly tested before use.
 */
#include "ui/screens/screens.hpp"

#include <string>

#include "core/daily_road.hpp"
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
#include "replay/race.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/banner_controller.hpp"
#include "util/captions.hpp"
#include "util/util.hpp"

namespace game {
namespace {

// Views are optional: a widget that was never built is passed over, so callers need no test of
// their own.
void Show(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

void Send(const Reports& reports) {
  for (auto* report : reports)
    if (report) report();
}

// During a run the back key pauses it (not once it is over).
void PauseTheRun(ScreenHost& host) {
  // Shared by the main menu and the tutorial, either of which can be the top screen during a run.
  // Before a run starts, or after it is over, the back key does nothing here.
  GameManager* run = host.Run();
  if (host.runStarted() && run && !run->gameOver()) run->OnClickPause();
}

}  // namespace

// The screens keep references to the host, and consent also to settings, so the host has to
// outlive this object. The change callback captures this, which ties it to this address until the
// token is removed.
MenuScreens::MenuScreens(ScreenHost& host)
    : mainMenu(host),
      help(host),
      moreGames(host),
      settings(host),
      colors(host),
      languages(host),
      leaderboards(host),
      statistics(host),
      consent(host, settings),
      pause(host),
      results(host),
      tutorial(host),
      controls(host) {
  // The main menu is the base and is left out of the list below: Follow adds and drops only listed
  // screens, so the bottom of the stack stays put.
  stack.SetBase(mainMenu);
  for (Screen* s : std::initializer_list<Screen*>{&help, &moreGames, &settings, &colors, &languages, &leaderboards,
                                                  &statistics, &consent, &pause, &results, &tutorial, &controls})
    stack.Add(*s);
  // Whatever shows or hides a screen (the run controller opens the pause screen), the stack
  // follows at once.
  changesToken = engine::ScreenChanges().Add([this](engine::GameObject*, bool) { stack.Follow(); });
}

MenuScreens::~MenuScreens() { engine::ScreenChanges().Remove(changesToken); }

// The callback goes before the stack is released. Otherwise a screen shown or hidden while the
// scene comes down would run Follow, which could refill the stack and claim the input root again.
void MenuScreens::Detach() {
  engine::ScreenChanges().Remove(changesToken);
  stack.Release();
}

// --- the main menu ---------------------------------------------------------------

void MainMenuScreen::Back() { PauseTheRun(host_); }

// --- the simple screens ------------------------------------------------------------

engine::GameObject* OverlayScreen::Root() const { return host_.Screen(row_.screen); }

// The order matters to the stack. A picker is shown before the settings screen under it is hidden,
// so it is already on top when settings leaves and the input never drops to the main menu in
// between. The Opened hook runs once the screen is up, before the reports go out.
void OverlayScreen::Open() {
  if (row_.hidesMainButtons) host_.OnMainHide(true);
  engine::ShowScreen(Root(), true);
  if (row_.replacesSettings) engine::ShowScreen(host_.Screen(ScreenType::Settings), false);
  host_.ButtonSelect(views_.*row_.closeButton);
  Opened();
  if (row_.hidesMainBanner) host_.HideMainBanner();
  Send(row_.gaOpened);
  Send(row_.fbOpened);
}

void OverlayScreen::Close() {
  if (row_.hidesMainButtons) host_.OnMainHide(false);
  engine::ShowScreen(Root(), false);
  Closed();
  // The focus is chosen last, after the entries are back and the screen is hidden, because an
  // override may test what is visible, as LanguagesScreen does.
  host_.ButtonSelect(FocusOnClose());
  Send(row_.gaClosed);
  Send(row_.fbClosed);
}

// Focus on a button that is not visible would leave the remote with nothing to act on, so the
// start button stands in when the languages button is missing or hidden.
engine::Button* LanguagesScreen::FocusOnClose() const {
  engine::Button* languages = OverlayScreen::FocusOnClose();
  const bool shown = languages && languages->gameObject().activeInHierarchy();
  return shown ? languages : views_.StartButton;
}

void LeaderboardsScreen::Opened() { host_.SetScores(); }

// Every button is hidden first, so one left from an earlier opening with more banners does not
// linger. With 3 banners and 5 widgets, buttons 0 to 2 come back; with no GlobalVars, none do.
void MoreGamesScreen::Opened() {
  for (engine::Button* b : views_.MoreGamesBtns) Show(b, false);
  const GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  // As many buttons as there are banners and button widgets; each shows its banner's picture.
  for (std::size_t i = 0; i < g->BannerList.size() && i < views_.MoreGamesBtns.size(); ++i) {
    engine::Button* b = views_.MoreGamesBtns[i];
    if (!b) continue;
    Show(b, true);
    const auto& children = b->gameObject().children();
    // The picture is expected on the button's first child. If that child has no Image, or the
    // banner has no widget, the sprite stays as it was.
    engine::Image* picture = children.empty() ? nullptr : children.front()->GetComponent<engine::Image>();
    if (picture && g->MainWidget(static_cast<int>(i))) picture->sprite = g->MainPicture(static_cast<int>(i));
  }
}

// --- pause -----------------------------------------------------------------------

engine::GameObject* PauseScreen::Root() const { return host_.Screen(ScreenType::Pause); }

// Undoes the pause: time runs at full speed, the music goes on and the state returns to gameplay
// before the screen hides. Without GlobalVars the screen still closes, but with no state change
// and no click.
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

engine::GameObject* ResultsScreen::Root() const { return host_.Screen(ScreenType::Results); }

// Every results card: the run is over and not paused, and the tutorial's picture goes.
GlobalVars* ResultsScreen::EnterResults() {
  // Null when there is no GlobalVars; the tutorial picture is hidden all the same, and the caller
  // has to test the result.
  GlobalVars* g = GlobalVars::Instance();
  if (g) {
    g->GamePauseState = PauseState::Default;
    g->InResults = true;
  }
  engine::ShowScreen(views_.TutorialImage, false);
  return g;
}

void ResultsScreen::OpenDaily() {
  // The due flag is used up here, so the next Open is not taken for a daily one; resultsShown
  // stays set until Close.
  DailyRoad::resultsDue = false;
  DailyRoad::resultsShown = true;
  EnterResults();
  Show(views_.ResultsBannerButton, false);
  const DailyRoad::Standing s = DailyRoad::Read(engine::Engine::Current().store(), DailyRoad::day);
  if (views_.ScoreText) views_.ScoreText->text = Util::ScoreText + ": " + std::to_string(DailyRoad::lastScore);
  // The daily line: the best of the day and the streak of days played.
  if (views_.BestText)
    views_.BestText->text = captions::Format("daily.best", std::to_string(s.best)) + "\n" +
                            captions::Format("daily.streak", std::to_string(s.streak));
  if (views_.ToBeatText) views_.ToBeatText->gameObject().SetActive(false);
  // The badge needs a score above 0, so a first run of the day that scores nothing is not praised.
  if (views_.NewScoreText) views_.NewScoreText->SetActive(DailyRoad::lastWasBest && DailyRoad::lastScore > 0);
  if (views_.BestTextHighlight) views_.BestTextHighlight->Stop();
  engine::ShowScreen(Root(), true);
  host_.ButtonSelect(views_.ResultsPlayButton);
  CloseUpResults();
  GoogleAnalyticsController::reportDailyResultsScreen();
  GoogleAnalyticsController::reportDailyOver(DailyRoad::lastScore, s.streak);
  FCMController::reportDailyResultsScreen();
  FCMController::reportDailyOver(DailyRoad::lastScore, s.streak);
  host_.OnMainHide(true);
}

// A race's results: the score, the raced run's and by how much the player won or lost; no best
// and no board (a race is played on the recording's saved data, not the player's).
void ResultsScreen::OpenRace() {
  RaceRoad::resultsDue = false;
  EnterResults();
  Show(views_.ResultsBannerButton, false);
  const int score = RaceRoad::lastScore;
  // Without a recorded path the ghost counts as 0. The verdict carries the gap as a positive
  // number: 12 against 9 is won by 3, 9 against 12 is lost by 3, and equal scores are level.
  const int ghost = RaceRoad::start().path ? RaceRoad::start().path->score : 0;
  if (views_.ScoreText) views_.ScoreText->text = Util::ScoreText + ": " + std::to_string(score);
  const std::string verdict = score > ghost   ? captions::Format("race.won", std::to_string(score - ghost))
                              : score < ghost ? captions::Format("race.lost", std::to_string(ghost - score))
                                              : std::string(captions::Text("race.level"));
  if (views_.BestText) views_.BestText->text = captions::Format("race.ghost", std::to_string(ghost)) + "\n" + verdict;
  if (views_.ToBeatText) views_.ToBeatText->gameObject().SetActive(false);
  if (views_.NewScoreText) views_.NewScoreText->SetActive(false);
  if (views_.BestTextHighlight) views_.BestTextHighlight->Stop();
  engine::ShowScreen(Root(), true);
  host_.ButtonSelect(views_.ResultsPlayButton);
  CloseUpResults();
  if (auto* audio = AudioManager::Instance()) audio->PlaySoundFX_Results();
  GoogleAnalyticsController::reportRaceResultsScreen();
  GoogleAnalyticsController::reportRaceOver(score, ghost);
  FCMController::reportRaceResultsScreen();
  FCMController::reportRaceOver(score, ghost);
  host_.OnMainHide(true);
}

// A race is checked first, then the daily road; both return early, so neither moves the banner
// count nor reads the player's stored best scores. What follows is the ordinary ending.
void ResultsScreen::Open() {
  if (RaceRoad::resultsDue) {
    OpenRace();
    return;
  }
  if (DailyRoad::resultsDue) {
    OpenDaily();
    return;
  }
  engine::Log::Info("===========>> UI Controller <<=========== ShowResults");
  // Every other results screen shows the results banner; the count outlives the launch.
  auto& store = engine::Engine::Current().store();
  store.SetInt(keys::kBannerShowCount, PlusOne(store.GetInt(keys::kBannerShowCount, 0)));
  store.Save();
  const int shown = store.GetInt(keys::kBannerShowCount, 0);
  engine::Log::Info("====== Banner_Show_Count ======= " + std::to_string(shown));
  // Even counts show the banner: from a fresh store the first results screen saves 1 and hides it,
  // the second saves 2 and shows it.
  Show(views_.ResultsBannerButton, shown % 2 == 0);

  GlobalVars* g = EnterResults();

  const int last = Util::GetLastScore();
  // Without GlobalVars the difficulty is unknown, and the best score for Normal is used.
  const int best = Util::GetBestScoreOf(g ? g->Difficulty : Difficulties::Normal);
  if (views_.ScoreText) views_.ScoreText->text = Util::ScoreText + ": " + std::to_string(last);
  if (views_.BestText) views_.BestText->text = Util::BestText + ": " + std::to_string(best);
  // The best already counts this run, so equal is the new best; a run of 0 beats nothing.
  const bool newBest = last >= best && last > 0;
  if (views_.ToBeatText) {
    // The 1 is there because equalling the best is not enough: with a best of 20 and a last score
    // of 17 the line asks for 4 more, which makes 21. A run of 0 with a best of 0 asks for 1.
    views_.ToBeatText->text = newBest ? std::string() : Util::ToBeatLine(best - last + 1);
    views_.ToBeatText->gameObject().SetActive(!newBest);
  }
  if (views_.NewScoreText) views_.NewScoreText->SetActive(newBest);
  // Stop is called as well as Play because the pulse may still be running from an earlier results
  // screen.
  if (views_.BestTextHighlight) {
    // Reduce motion: the new best is told by its badge, without the pulse.
    if (newBest && !ReduceMotion::Enabled())
      views_.BestTextHighlight->Play();
    else
      views_.BestTextHighlight->Stop();
  }

  engine::ShowScreen(Root(), true);
  host_.ButtonSelect(views_.ResultsPlayButton);
  if (g) g->CheckScores(last);

  // The banner controller was handed both banners when the scene was built.
  BannerController* banners = BannerController::Instance();
  // The banner is rotated before its picture is checked, so the check judges the state after the
  // turn. That check can only hide the button; one hidden by an odd count stays hidden.
  if (banners) banners->rotateAd();
  // A results banner with no picture to show (none sent, or it never arrived) is not shown.
  if (!banners || !banners->ResultsHasPicture()) Show(views_.ResultsBannerButton, false);
  CloseUpResults();
  // A new best rings the reward; any other run the results sting. The music waits for either.
  if (newBest && host_.Run())
    host_.Run()->CelebrateNewBest();
  else if (auto* audio = AudioManager::Instance())
    audio->PlaySoundFX_Results();
  GoogleAnalyticsController::reportResultsScreen();
  GoogleAnalyticsController::reportGameOver();
  FCMController::reportResultsScreen();
  FCMController::reportGameOver();
  host_.OnMainHide(true);
}

// Has to run after the last change to the banner button, since the layout depends on whether it
// shows. activeSelf reads the button's own flag, so the answer does not depend on its parents
// being visible.
void ResultsScreen::CloseUpResults() {
  const bool banner = views_.ResultsBannerButton && views_.ResultsBannerButton->gameObject().activeSelf();
  if (views_.LayOutResults) views_.LayOutResults(banner);
}

// Goes back to the main menu: the entries return before the results hide, and the pulse is stopped
// so that it does not run on unseen.
void ResultsScreen::Close() {
  DailyRoad::resultsShown = false;
  host_.OnMainHide(false);
  engine::ShowScreen(Root(), false);
  if (views_.BestTextHighlight) views_.BestTextHighlight->Stop();
  host_.ButtonSelect(views_.StartButton);
  GoogleAnalyticsController::reportMainMenuScreen();
  FCMController::reportMainMenuScreen();
}

// --- tutorial --------------------------------------------------------------------

engine::GameObject* TutorialScreen::Root() const { return views_.TutorialImage; }

void TutorialScreen::Back() { PauseTheRun(host_); }

void TutorialScreen::Open() {
  // A best above 4 on any one difficulty is enough: 5 on Easy alone gives the short prompt, while
  // 4 on all three keeps the text and width the views were built with.
  const bool seasoned = Util::GetBestScore() > 4 || Util::GetEasyBestScore() > 4 || Util::GetExtremeBestScore() > 4;
  if (seasoned) {
    if (views_.tutorialText) {
      views_.tutorialText->fontSize = 80;
      views_.tutorialText->text = captions::Text("tutorial.tapToStart");
    }
    if (views_.tutorialSubImage)
      if (auto* rect = views_.tutorialSubImage->GetComponent<engine::RectTransform>()) rect->size.x = 600;
  }
  engine::ShowScreen(views_.TutorialImage, true);
}

}  // namespace game
