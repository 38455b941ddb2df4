// The screen controller's life cycle, its screens and focus, and the simple open/close handlers.
#include "ui/ui_controller.hpp"

#include "core/build_settings.hpp"
#include "core/daily_road.hpp"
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
#include "gameplay/presentation/remote_focus.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/run_start.hpp"
#include "ui/screens/screens.hpp"
#include "util/util.hpp"

namespace game {

using GA = GoogleAnalyticsController;
using FB = FCMController;

namespace {

// Widgets are plain pointers that a scene may leave unset, so both overloads skip null and callers
// need no check of their own.
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
// Switches the whole object that carries the component, so its other components go with it.
void Show(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

}  // namespace

// The names stand in the order of ColorType, and the index is the stored value: 4 gives Green,
// while -1 and 7 give an empty string. A new colour needs its name at the matching position.
const char* ColorTypeName(int color) {
  static constexpr const char* kNames[] = {"Default", "Black", "Purple", "Pink", "Green", "Yellow", "Blue"};
  return color >= 0 && color < static_cast<int>(std::size(kNames)) ? kNames[color] : "";
}

engine::GameObject* UIController::Screen(ScreenType type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < Screens.size() ? Screens[i] : nullptr;
}

// MenuScreens receives the controller while it is still being constructed. Since screens_ is the
// last member declared, the views and all other fields already exist by then.
UIController::UIController() : screens_(std::make_unique<MenuScreens>(*this)) {}
// Defined here because the header merely declares MenuScreens, and unique_ptr needs the complete
// type to delete it.
UIController::~UIController() = default;

ScreenStack& UIController::screenStack() { return screens_->stack; }

// --- life cycle -------------------------------------------------------------

void UIController::Awake() {
  // No collector to ask: memory goes back as objects go.
  auto& clock = engine::Engine::Current().time();
  clock.fixedDeltaTime = 0.016666668f;
  // Three steps of 1/60 s make 0.05 s, so the limit follows fixedDeltaTime and has to be set after
  // it.
  clock.maximumDeltaTime = clock.fixedDeltaTime * 3.0f;
  DesactivateUIFitter();
  self = this;
  SetInGameScoreOut();
}

void UIController::OnDestroy() {
  // A newer controller may have put itself in self already; clearing it unchecked would take that
  // one away.
  if (self == this) self = nullptr;
  screens_->Detach();
}

// Brings the whole menu in line with the stored settings: first the results or the main menu, then
// language, sound, music, version and colours. The steps that hide things come after those that
// show them.
void UIController::OnEnable() {
  engine::Log::Info("====> UI Controller Enable <====");
  // ChangeBGColor further down paints through cam and leaves the background alone while it is
  // null, so the camera is fetched first.
  cam = engine::Camera::main();
  GlobalVars* g = GlobalVars::Instance();
  if (Util::ShowResults) {
    ShowResults();
  } else {
    ButtonSelect(StartButton);
    Show(MoreGamesButton, true);
  }
  // The flag is static and outlives the scene, so it is spent here; otherwise the next enable
  // would open the results again.
  Util::ShowResults = false;
  // Goes through the handlers of the language buttons, so the choice is also saved and reported
  // again, and every caption is rewritten.
  ApplyLanguage(g ? static_cast<int>(g->Language) : 0);
  screens_->settings.ShowSoundRow();
  if (g && g->musicOn) {
    if (auto* audio = AudioManager::Instance()) audio->PlayMusic(MusicTrackOf(g->Difficulty), true);
  } else if (auto* audio = AudioManager::Instance()) {
    audio->StopMusic();
  }
  screens_->settings.ShowMusicRow();
  screens_->settings.ShowPreferenceRows();
  if (VersionText) VersionText->text = "v" + BuildSettings::Get().VERSION_STRING;
  Show(textLast, false);
  Show(textExtremeBest, true);
  ChangeBGColor();
  if (g && g->FIRETV) {
    Show(FBText, true);
    Show(FBButton, false);
  } else {
    Show(FBText, false);
    // While the results are up, the button is left in the state it already has.
    if (!g || !g->InResults) Show(FBButton, true);
  }
  // Has to follow the lines above, since MoreGamesButton may just have been shown.
  HideServerContent();
}

void UIController::Start() {
  // The scene that lays today's road starts its run at once.
  if (DailyRoad::active && !DailyRoad::resultsDue) {
    // StartRun plays the menu's exit animation itself, so the entrance animation is skipped on
    // this path.
    StartRun(Difficulties::Normal, RunStartPath::Daily);
  } else if (doAnimInAtStart) {
    DOAnimIN();
  }
  // Util::Language is numbered differently from the saved Languages that ApplyLanguage takes,
  // hence a second switch over the same handlers.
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
  // The first launch's question, over the main menu (not over the results of a run).
  if (!g || !g->InResults) AskConsentIfDue();
}

// Takes the saved number. One that matches no case, as from a damaged save, falls back to English.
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

void UIController::ShowTutorial() { screens_->tutorial.Open(); }

void UIController::ShowMainBanner() {
  Show(MainBannerButton, true);
  Show(HelpImage, false);
}
void UIController::HideMainBanner() { Show(MainBannerButton, false); }
void UIController::ShowHelp() { Show(HelpImage, true); }

void UIController::ButtonSelect(engine::Button* button) {
  SelectOnTvNextFrame(*this, button ? &button->gameObject() : nullptr);
}

// The flag reads the other way round from the buttons: true means hide, so each entry gets
// !isShow. The loop starts at 1, which leaves entry 0 untouched.
void UIController::OnMainHide(bool isShow) {
  for (std::size_t i = 1; i < MainButtonsToHide.size(); ++i) Show(MainButtonsToHide[i], !isShow);
  // Entries the game does not offer stay hidden, even when the main menu returns.
  auto hide = [this](MainMenuEntry entry) {
    // The list is filled by the scene and may be shorter than the enum, so the index is checked
    // before use.
    if (const auto i = static_cast<std::size_t>(entry); i < MainButtonsToHide.size()) Show(MainButtonsToHide[i], false);
  };
  hide(MainMenuEntry::NotOffered7);
  hide(MainMenuEntry::NotOffered8);
  const GlobalVars* g = GlobalVars::Instance();
  if (g && g->FIRETV) hide(MainMenuEntry::Social);
  // Showing the menu again must not bring back what the server's files would have filled.
  if (!isShow) HideServerContent();
}

// The simple screens open and close by their rows of the screen table (ui/screens/).
void UIController::OnClickHelp() { screens_->help.Open(); }
void UIController::OnClickHelpClose() { screens_->help.Close(); }
void UIController::OnClickMoreGames() { screens_->moreGames.Open(); }
void UIController::OnClickMoreGamesClose() { screens_->moreGames.Close(); }
void UIController::OnClickSettings() { screens_->settings.Open(); }
void UIController::OnClickSettingsClose() { screens_->settings.Close(); }
void UIController::OnClickColors() { screens_->colors.Open(); }
void UIController::OnClickColorsClose() { screens_->colors.Close(); }
void UIController::OnClickLanguages() { screens_->languages.Open(); }
void UIController::OnClickLanguagesClose() { screens_->languages.Close(); }
void UIController::OnClickLeaderboards() { screens_->leaderboards.Open(); }
void UIController::OnClickLeaderboardsClose() { screens_->leaderboards.Close(); }
void UIController::OnClickPauseClose() { screens_->pause.Close(); }

void UIController::OnClickFacebook() {
  engine::OpenLink(BuildSettings::Get().SOCIAL_PAGE_URL);
  GA::reportFacebookButtonEvent();
  FB::reportFacebookButtonEvent();
}

}  // namespace game
