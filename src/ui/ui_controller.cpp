// The screen controller's life cycle, its screens and focus, and the simple open/close handlers.
#include "ui/ui_controller.hpp"

#include "core/build_settings.hpp"
#include "core/difficulty.hpp"
#include "core/global_vars.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/net/link_policy.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/remote_focus.hpp"
#include "util/util.hpp"

namespace game {

using GA = GoogleAnalyticsController;
using FB = FCMController;

namespace {

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
void Show(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

void MainMenuReport() {
  GA::reportMainMenuScreen();
  FB::reportMainMenuScreen();
}

}  // namespace

const char* ColorTypeName(int color) {
  static constexpr const char* kNames[] = {"Default", "Black", "Purple", "Pink", "Green", "Yellow", "Blue"};
  return color >= 0 && color < static_cast<int>(std::size(kNames)) ? kNames[color] : "";
}

engine::GameObject* UIController::Screen(ScreenType type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < Screens.size() ? Screens[i] : nullptr;
}

std::optional<ScreenType> UIController::OpenOverlay() const {
  // Topmost first: the pickers open from the settings screen.
  static constexpr ScreenType kOverlays[] = {ScreenType::Colors,     ScreenType::Languages, ScreenType::Settings,
                                             ScreenType::HelpScreen, ScreenType::MoreGames, ScreenType::Leaderboards,
                                             ScreenType::Results};
  for (ScreenType t : kOverlays)
    if (const engine::GameObject* s = Screen(t); s && s->activeSelf()) return t;
  return std::nullopt;
}

// --- life cycle -------------------------------------------------------------

void UIController::Awake() {
  // No collector to ask: memory goes back as objects go.
  auto& clock = engine::Engine::Current().time();
  clock.fixedDeltaTime = 0.016666668f;
  clock.maximumDeltaTime = clock.fixedDeltaTime * 3.0f;
  DesactivateUIFitter();
  self = this;
  SetInGameScoreOut();
}

void UIController::OnDestroy() {
  if (self == this) self = nullptr;
}

void UIController::OnEnable() {
  engine::Log::Info("====> UI Controller Enable <====");
  cam = engine::Camera::main();
  GlobalVars* g = GlobalVars::Instance();
  if (Util::ShowResults) {
    ShowResults();
  } else {
    ButtonSelect(StartButton);
    Show(MoreGamesButton, true);
  }
  Util::ShowResults = false;
  ApplyLanguage(g ? static_cast<int>(g->Language) : 0);
  ShowSoundRow();
  if (g && g->musicOn) {
    if (auto* audio = AudioManager::Instance()) audio->PlayMusic(MusicTrackOf(g->Difficulty), true);
  } else if (auto* audio = AudioManager::Instance()) {
    audio->StopMusic();
  }
  ShowMusicRow();
  if (VersionText) VersionText->text = "v" + BuildSettings::Get().VERSION_STRING;
  Show(textLast, false);
  Show(textExtremeBest, true);
  ChangeBGColor();
  if (g && g->FIRETV) {
    Show(FBText, true);
    Show(FBButton, false);
  } else {
    Show(FBText, false);
    if (!g || !g->InResults) Show(FBButton, true);
  }
  HideServerContent();
}

void UIController::Start() {
  if (doAnimInAtStart) DOAnimIN();
  switch (Util::Language) {
    case Util::LanguageType::FRENCH: LanguageFRENCHClicked(); break;
    case Util::LanguageType::SPANISH: LanguageSPANISHClicked(); break;
    case Util::LanguageType::GERMAN: LanguageGERMANClicked(); break;
    case Util::LanguageType::PORT: LanguagePORTClicked(); break;
    case Util::LanguageType::ENGLISH:
    default: LanguageENGLISHClicked(); break;
  }
  const GlobalVars* g = GlobalVars::Instance();
  if (g && g->FIRSTRUNDEBUG) Util::ResetScores();
  HideServerContent();
}

void UIController::ApplyLanguage(int language) {
  switch (static_cast<Languages>(language)) {
    case Languages::SPANISH: LanguageSPANISHClicked(); break;
    case Languages::FRENCH: LanguageFRENCHClicked(); break;
    case Languages::PORTUGUESE: LanguagePORTClicked(); break;
    case Languages::GERMAN: LanguageGERMANClicked(); break;
    case Languages::ENGLISH:
    default: LanguageENGLISHClicked(); break;
  }
}

// Without the server's files there is nothing to promote: more games and both banners go.
void UIController::HideServerContent() {
  const GlobalVars* g = GlobalVars::Instance();
  if (!g || !g->ServerError) return;
  Show(MoreGamesButton, false);
  Show(ResultsBannerButton, false);
  Show(MainBannerButton, false);
}

// --- screens ----------------------------------------------------------------

void UIController::ShowTutorial() {
  const bool seasoned = Util::GetBestScore() > 4 || Util::GetEasyBestScore() > 4 || Util::GetExtremeBestScore() > 4;
  if (seasoned) {
    if (tutorialText) {
      tutorialText->fontSize = 80;
      tutorialText->text = "'Tap to Start'";
    }
    if (tutorialSubImage)
      if (auto* rect = tutorialSubImage->GetComponent<engine::RectTransform>()) rect->size.x = 600;
  }
  engine::ShowScreen(TutorialImage, true);
}

void UIController::ShowMainBanner() {
  Show(MainBannerButton, true);
  Show(HelpImage, false);
}
void UIController::HideMainBanner() { Show(MainBannerButton, false); }
void UIController::ShowHelp() { Show(HelpImage, true); }
void UIController::CloseHelp() { Show(HelpImage, false); }

void UIController::ButtonSelect(engine::Button* button) {
  SelectOnTvNextFrame(*this, button ? &button->gameObject() : nullptr);
}

void UIController::OnMainHide(bool isShow) {
  for (std::size_t i = 1; i < MainButtonsToHide.size(); ++i) Show(MainButtonsToHide[i], !isShow);
  // Entries the game does not offer stay hidden, even when the main menu returns.
  const GlobalVars* g = GlobalVars::Instance();
  for (std::size_t i : {std::size_t{7}, std::size_t{8}})
    if (i < MainButtonsToHide.size()) Show(MainButtonsToHide[i], false);
  if (g && g->FIRETV && MainButtonsToHide.size() > 10) Show(MainButtonsToHide[10], false);
  // Showing the menu again must not bring back what the server's files would have filled.
  if (!isShow) HideServerContent();
}

void UIController::OnClickHelp() {
  engine::ShowScreen(Screen(ScreenType::HelpScreen), true);
  ButtonSelect(HelpCloseButton);
  HideMainBanner();
  GA::reportHelpScreen();
  GA::reportHelpButtonEvent();
}

void UIController::OnClickHelpClose() {
  engine::ShowScreen(Screen(ScreenType::HelpScreen), false);
  ButtonSelect(StartButton);
  MainMenuReport();
}

void UIController::OnClickMoreGames() {
  OnMainHide(true);
  engine::ShowScreen(Screen(ScreenType::MoreGames), true);
  ButtonSelect(MoreGamesCloseButton);
  for (engine::Button* b : MoreGamesBtns) Show(b, false);
  if (const GlobalVars* g = GlobalVars::Instance()) {
    // As many buttons as there are banners and button widgets; each shows its banner's picture.
    for (std::size_t i = 0; i < g->BannerList.size() && i < MoreGamesBtns.size(); ++i) {
      engine::Button* b = MoreGamesBtns[i];
      if (!b) continue;
      Show(b, true);
      const auto& children = b->gameObject().children();
      engine::Image* picture = children.empty() ? nullptr : children.front()->GetComponent<engine::Image>();
      if (picture && g->MainWidget(static_cast<int>(i))) picture->sprite = g->MainPicture(static_cast<int>(i));
    }
  }
  HideMainBanner();
  GA::reportMoreGamesScreen();
  GA::reportMoreGamesButtonEvent();
  FB::reportMoreGamesScreen();
  FB::reportMoreGamesButtonEvent();
}

void UIController::OnClickMoreGamesClose() {
  OnMainHide(false);
  engine::ShowScreen(Screen(ScreenType::MoreGames), false);
  ButtonSelect(StartButton);
  MainMenuReport();
}

void UIController::OnClickSettings() {
  OnMainHide(true);
  engine::ShowScreen(Screen(ScreenType::Settings), true);
  ButtonSelect(SettingsCloseButton);
  HideMainBanner();
  GA::reportSettingsScreen();
  GA::reportSettingsButtonEvent();
  FB::reportSettingsScreen();
  FB::reportSettingsButtonEvent();
}

void UIController::OnClickSettingsClose() {
  OnMainHide(false);
  engine::ShowScreen(Screen(ScreenType::Settings), false);
  ButtonSelect(StartButton);
  MainMenuReport();
}

void UIController::OnClickColors() {
  OnMainHide(true);
  engine::ShowScreen(Screen(ScreenType::Colors), true);
  engine::ShowScreen(Screen(ScreenType::Settings), false);
  ButtonSelect(ColorsCloseButton);
  HideMainBanner();
  GA::reportColorsScreen();
  GA::reportColorsButtonEvent();
  FB::reportColorsScreen();
  FB::reportColorsButtonEvent();
}

void UIController::OnClickColorsClose() {
  OnMainHide(false);
  engine::ShowScreen(Screen(ScreenType::Colors), false);
  ButtonSelect(StartButton);
  MainMenuReport();
}

void UIController::OnClickLanguages() {
  OnMainHide(true);
  engine::ShowScreen(Screen(ScreenType::Languages), true);
  engine::ShowScreen(Screen(ScreenType::Settings), false);
  ButtonSelect(LanguagesCloseButton);
}

void UIController::OnClickLanguagesClose() {
  OnMainHide(false);
  engine::ShowScreen(Screen(ScreenType::Languages), false);
  // The picker closes straight back to the main menu, where the languages button (on the
  // settings screen) is hidden: the remote would be left on nothing, so it goes to play.
  const bool languagesShown = LanguagesButton && LanguagesButton->gameObject().activeInHierarchy();
  ButtonSelect(languagesShown ? LanguagesButton : StartButton);
  MainMenuReport();
}

void UIController::OnClickLeaderboards() {
  OnMainHide(true);
  engine::ShowScreen(Screen(ScreenType::Leaderboards), true);
  ButtonSelect(LeaderboardsCloseButton);
  SetScores();
}

void UIController::OnClickLeaderboardsClose() {
  OnMainHide(false);
  engine::ShowScreen(Screen(ScreenType::Leaderboards), false);
  ButtonSelect(LeaderboardsButton);
}

void UIController::OnClickPauseClose() {
  engine::Engine::Current().time().timeScale = 1.0f;
  if (auto* audio = AudioManager::Instance()) audio->ResumeMusic();
  GlobalVars* g = GlobalVars::Instance();
  if (g) g->GamePauseState = PauseState::InGameplay;
  engine::ShowScreen(Screen(ScreenType::Pause), false);
  if (g && g->soundsOn)
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundFX_Click();
}

void UIController::OnClickFacebook() {
  engine::OpenLink(BuildSettings::Get().SOCIAL_PAGE_URL);
  GA::reportFacebookButtonEvent();
  FB::reportFacebookButtonEvent();
}

}  // namespace game
