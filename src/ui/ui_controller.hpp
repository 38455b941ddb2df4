#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_types.hpp"
#include "engine/core/event.hpp"
#include "engine/math/types.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "ui/screens/screen_host.hpp"
#include "ui/screens/views.hpp"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameManager;
enum class RunStartPath;
struct MenuScreens;
class ScreenStack;

// Background colour choices; the value is stored in CurrentColor.
enum class ColorType : int { Default = 0, Black = 1, Purple = 2, Pink = 3, Green = 4, Yellow = 5, Blue = 6 };
// The analytics name of a colour; empty for a value outside the seven.
const char* ColorTypeName(int color);

// A parameterless event the scene attaches listeners to.
using UIEvent = engine::Event<>;

// The screen controller of the game scene: the main menu, the overlay screens, the results
// screen, the in-game score and the tutorial hint. A new one comes with every load of the game
// scene; what must outlive it lives in GlobalVars and Util.
//
// Split by concern: life cycle, screens and focus (ui_controller.cpp), menu animations and the
// in-game score (ui_animations.cpp), starting a run (ui_run_start.cpp), results and boards
// (ui_results.cpp), settings (ui_settings.cpp). Each screen is a small class of its own
// (ui/screens/) on a stack whose top screen takes the input; the handlers below forward to them.
// Its widgets are the screens' views (ui/screens/views.hpp), which the scene's builders make:
// `ui.SoundText` is the settings view's. The screens reach the controller as a ScreenHost.
class UIController : public engine::Component, public MenuViews, public ScreenHost {
 public:
  static inline UIController* self = nullptr;
  // The usage-report question was put in this launch (a player who backs out is asked again at
  // the next launch, not at every scene load).
  static inline bool consentAsked = false;
  static void ResetStatics() {
    self = nullptr;
    consentAsked = false;
  }

  bool isAmazon = false;
  GameManager* Gman = nullptr;
  std::vector<engine::GameObject*> Screens;  // by ScreenType
  std::vector<engine::Color> Colors;         // background by ColorType
  std::string iD_iOS, bundleIdAndroid, amazonID;
  engine::Camera* cam = nullptr;
  std::vector<engine::Color> ButtonColors, HighlightButtonColors, InsideButtonColors;
  // The buttons on the light cards the colour sets tint (the main menu's are its view's).
  std::vector<engine::Button*> InsideButtonsToChange;
  bool doAnimInAtStart = true;
  // Automatic-layout components a designer puts on animated elements (none in this scene):
  // switched off before animating, so they no longer move what the tweens move.
  std::vector<engine::Component*> layoutGroupToDesactivateAtStart;
  std::vector<engine::Component*> contentSizeFitterToDesactivateAtStart;
  std::vector<engine::Component*> layoutElementToDesactivate;
  UIEvent OnUIAnimInStart, OnUIAnimInEnd, OnUIAnimOutStart, OnUIAnimOutEnd;
  // Life cycle.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  // Menu animations and the in-game score (ui_animations.cpp).
  void DOAnimIN();
  void DOAnimOUT();
  void AnimateINFromTop(std::function<void()> callback);
  void AnimateINHorizontaly(std::function<void()> callback);
  void AnimateOUTFromTop(std::function<void()> callback);
  void AnimateOUTHorizontaly(std::function<void()> callback);
  void DesactivateUIFitter();
  void SetInGameScoreOut();
  void DOAnimInScoreInGame();
  void DOAnimOutScoreInGame();
  static void SetScore(int score);

  // Screens and focus.
  void ShowTutorial();
  void ShowMainBanner();
  void HideMainBanner() override;
  void ShowHelp();
  void ButtonSelect(engine::Button* button) override;
  void OnMainHide(bool isShow) override;
  void OnClickHelp();
  void OnClickHelpClose();
  void OnClickMoreGames();
  void OnClickMoreGamesClose();
  void OnClickSettings();
  void OnClickSettingsClose();
  void OnClickColors();
  void OnClickColorsClose();
  void OnClickLanguages();
  void OnClickLanguagesClose();
  void OnClickLeaderboards();
  void OnClickLeaderboardsClose();
  void OnClickPauseClose();
  void OnClickFacebook();
  void OnClickControls();

  // Starting a run (ui_run_start.cpp): every way in is StartRun, with its own order of steps.
  void StartRun(Difficulties difficulty, RunStartPath path);
  void OnClickPlay();
  void OnClickPlayEasy();
  void OnClickExtreme();
  void OnClickResultsPlay();
  // DAILY: today's road.
  void OnClickDaily();

  // Results and boards (ui_results.cpp).
  void ShowResults();
  void SetBestText(int point);
  void SetExtremeBestText(int point);
  void SetLastText(int point);
  void SetScores() override;
  void OnClickResultsClose();

  // Settings (ui_settings.cpp).
  void LanguageENGLISHClicked();
  void LanguageSPANISHClicked();
  void LanguageFRENCHClicked();
  void LanguagePORTClicked();
  void LanguageGERMANClicked();
  void SetLangText();
  void SetLangMarkers();
  void OnColorClicked(int color);
  void SetColorMarkers();
  void ChangeBGColor();
  void ChangeColors();
  void MoreGamesBannerClick(int index);
  void MoreGamesBannerClickNew(int index);
  std::string url_ios() const;
  std::string url_android() const;
  std::string url_amazon() const;
  std::string URL_STORE() const;

  // The settings rows, the statistics and the usage-report question (ui_preferences.cpp; the
  // screens do the work).
  void OnSoundClicked();
  void OnMusicClicked();
  void OnReduceMotionClicked();
  void OnGhostClicked();
  void OnLargerTextClicked();
  void OnUsageReportsClicked();
  void OnClickStatistics();
  // Fills the statistics screen's figures.
  void FillStatistics();
  // The usage-report question, when it is due and was not put in this launch yet.
  void AskConsentIfDue();

  // The screen of that slot; null for a slot the list does not fill.
  engine::GameObject* Screen(ScreenType type) const override;
  // True once a run has been started from this menu: every start button is spent until the
  // scene reloads, so a second press (or a focused button submitted again) starts nothing.
  bool runStarted() const override { return runStarted_; }
  GameManager* Run() const override { return Gman; }
  MenuViews& Views() override { return *this; }
  // The screens of this load of the scene, on their stack.
  MenuScreens& screens() { return *screens_; }
  ScreenStack& screenStack();

  UIController();
  ~UIController() override;

 private:
  void HideServerContent();
  // The common start of every run button; false when this menu has started its run already.
  bool ClaimRunStart();
  void ApplyLanguage(int languages);

  bool runStarted_ = false;
  std::unique_ptr<MenuScreens> screens_;
};

}  // namespace game
