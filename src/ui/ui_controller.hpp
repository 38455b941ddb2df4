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

namespace engine {
class Button;
class Camera;
class Component;
class GameObject;
class Image;
class PulseAnimation;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ControlsPanel;
class GameManager;
enum class RunStartPath;
struct MenuScreens;
class ScreenStack;

// Index of every screen in UIController::Screens; the list holds them in exactly this order,
// with a placeholder at each slot the game does not show.
enum class ScreenType : int {
  HelpScreen = 0,
  MoreGames = 1,
  Settings = 2,
  Results = 3,
  // 4 to 12: placeholders
  Colors = 13,
  TournamentDetails = 14,  // placeholder
  Pause = 15,
  Languages = 16,
  Leaderboards = 17,
  Statistics = 18,  // from the leaderboards
  Consent = 19,     // the first launch's usage-report question
  Controls = 20,    // from the settings
};
inline constexpr int kScreenSlots = 21;

// The main-menu entries an overlay hides (UIController::MainButtonsToHide), by position. The
// title stays (the overlays cover it); two slots are entries this game does not offer; a
// television hides the social page.
enum class MainMenuEntry : int {
  Title = 0,
  Play = 1,
  Easy = 2,
  Extreme = 3,
  Help = 4,
  Settings = 5,
  Leaderboards = 6,
  NotOffered7 = 7,
  NotOffered8 = 8,
  MoreGames = 9,
  Social = 10,
  Version = 11,
};
inline constexpr int kMainMenuEntries = 12;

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
class UIController : public engine::Component {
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
  std::vector<engine::Button*> MoreGamesBtns;
  std::vector<engine::Color> Colors;  // background by ColorType
  std::string iD_iOS, bundleIdAndroid, amazonID;
  engine::GameObject* FBText = nullptr;
  engine::GameObject* FBButton = nullptr;
  engine::Button* StartButton = nullptr;
  engine::Text* VersionText = nullptr;
  engine::GameObject* TutorialImage = nullptr;
  engine::GameObject* tutorialSubImage = nullptr;
  engine::Text* tutorialText = nullptr;
  engine::Camera* cam = nullptr;
  engine::Button* MoreGamesButton = nullptr;
  engine::Button* ResultsBannerButton = nullptr;
  std::vector<engine::Color> ButtonColors, HighlightButtonColors, InsideButtonColors;
  std::vector<engine::GameObject*> ButtonsToChange;  // each with a button and its image
  std::vector<engine::Button*> InsideButtonsToChange;
  std::vector<engine::GameObject*> PanelsToChange;  // each with an image
  std::vector<engine::GameObject*> MainButtonsToHide;
  engine::Text* ScoreText = nullptr;
  engine::Text* BestText = nullptr;
  engine::PulseAnimation* BestTextHighlight = nullptr;  // BestText's highlight animation
  engine::Button* ResultsPlayButton = nullptr;
  engine::GameObject* NewScoreText = nullptr;
  // Under the best on the results: how many points the next run needs to beat it.
  engine::Text* ToBeatText = nullptr;
  // Lays the results card out with room for the banner (true) or closed up without it (the
  // view sets it).
  std::function<void(bool banner)> LayOutResults;
  engine::Button *HelpCloseButton = nullptr, *MoreGamesCloseButton = nullptr, *SettingsCloseButton = nullptr,
                 *ColorsCloseButton = nullptr, *LanguagesCloseButton = nullptr, *LanguagesButton = nullptr,
                 *LeaderboardsCloseButton = nullptr, *LeaderboardsButton = nullptr;
  std::vector<engine::Text*> EasyScoreList, NormalScoreList, ExtremeScoreList;
  engine::Image* ResultsBannerImage = nullptr;
  engine::Image* MainBannerImage = nullptr;
  engine::GameObject* MainBannerButton = nullptr;
  engine::GameObject* HelpImage = nullptr;
  engine::GameObject *SoundOn = nullptr, *SoundOff = nullptr;
  engine::Text* SoundText = nullptr;
  engine::GameObject *MusicOn = nullptr, *MusicOff = nullptr;
  engine::Text* MusicText = nullptr;
  engine::Text* HelpText = nullptr;
  engine::Text* HelpImageText = nullptr;
  std::vector<engine::GameObject*> ColorMarkers, LanguageMarkers;
  bool doAnimInAtStart = true;
  engine::Image* scoreIngamebg = nullptr;
  engine::Text* scoreIngame = nullptr;
  // Automatic-layout components a designer puts on animated elements (none in this scene):
  // switched off before animating, so they no longer move what the tweens move.
  std::vector<engine::Component*> layoutGroupToDesactivateAtStart;
  std::vector<engine::Component*> contentSizeFitterToDesactivateAtStart;
  std::vector<engine::Component*> layoutElementToDesactivate;
  std::vector<engine::RectTransform*> toAnimateFromTop, toAnimateHorizontaly;
  engine::Text *textLast = nullptr, *textBest = nullptr, *textExtremeBest = nullptr;
  UIEvent OnUIAnimInStart, OnUIAnimInEnd, OnUIAnimOutStart, OnUIAnimOutEnd;
  // The controls screen: its row on the settings screen and its rows (controls_screen.hpp).
  engine::Button* ControlsButton = nullptr;
  ControlsPanel* controlsPanel = nullptr;

  // The settings rows beyond sound and music on/off: volumes, comfort, usage reports; the
  // statistics screen and the usage-report question (ui_preferences.cpp).
  struct PreferenceRows {
    engine::Slider *musicVolume = nullptr, *effectsVolume = nullptr;
    engine::Text *musicVolumeValue = nullptr, *effectsVolumeValue = nullptr, *textScaleValue = nullptr;
    engine::GameObject *reduceMotionOn = nullptr, *reduceMotionOff = nullptr;
    engine::GameObject *usageReportsOn = nullptr, *usageReportsOff = nullptr;
    // By the RunStatistics order: runs on Easy, Normal, Extreme, gates, longest, time, session best.
    std::vector<engine::Text*> statistics;
  };
  PreferenceRows Prefs;
  engine::Button *StatisticsButton = nullptr, *StatisticsCloseButton = nullptr, *ConsentNoButton = nullptr;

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
  void HideMainBanner();
  void ShowHelp();
  void ButtonSelect(engine::Button* button);
  void OnMainHide(bool isShow);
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
  void OnClickControlsClose();
  void OnClickControlsReset();

  // Starting a run (ui_run_start.cpp): every way in is StartRun, with its own order of steps.
  void StartRun(Difficulties difficulty, RunStartPath path);
  void OnClickPlay();
  void OnClickPlayEasy();
  void OnClickExtreme();
  void OnClickResultsPlay();

  // Results and boards (ui_results.cpp).
  void ShowResults();
  void SetBestText(int point);
  void SetExtremeBestText(int point);
  void SetLastText(int point);
  void SetScores();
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
  void OnSoundClicked();
  void OnMusicClicked();
  void MoreGamesBannerClick(int index);
  void MoreGamesBannerClickNew(int index);
  std::string url_ios() const;
  std::string url_android() const;
  std::string url_amazon() const;
  std::string URL_STORE() const;

  // Volumes, comfort and usage reports (ui_preferences.cpp).
  void OnMusicVolumeChanged(int percent, bool byPointer);
  void OnEffectsVolumeChanged(int percent, bool byPointer);
  // A drag of a volume slider let go: reported once.
  void OnVolumeDragEnded(bool music);
  void OnReduceMotionClicked();
  void OnLargerTextClicked();
  void OnUsageReportsClicked();
  // The rows show what is stored, and every label the text size.
  void ShowPreferenceRows();
  void OnClickStatistics();
  void OnClickStatisticsClose();
  void FillStatistics();
  void OnConsentYes();
  void OnConsentNo();
  // The usage-report question, when it is due and was not put in this launch yet.
  void AskConsentIfDue();

  // The screen of that slot; null for a slot the list does not fill.
  engine::GameObject* Screen(ScreenType type) const;
  // True once a run has been started from this menu: every start button is spent until the
  // scene reloads, so a second press (or a focused button submitted again) starts nothing.
  bool runStarted() const { return runStarted_; }
  // The screens of this load of the scene, on their stack.
  MenuScreens& screens() { return *screens_; }
  ScreenStack& screenStack();

  UIController();
  ~UIController() override;

 private:
  void ShowSoundRow();
  void ShowMusicRow();
  void HideServerContent();
  // The common start of every run button; false when this menu has started its run already.
  bool ClaimRunStart();
  void ApplyLanguage(int languages);

  bool runStarted_ = false;
  std::unique_ptr<MenuScreens> screens_;
};

}  // namespace game
