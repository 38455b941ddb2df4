#pragma once
// What each screen of the game scene is made of: one view a screen, the widgets its builder
// makes (src/scenes/) and the screen keeps. The screen controller is made of these views, so
// its fields keep the names the scene and the tests know them by (`ui.SoundText` is the
// settings view's); a screen holds its own view and nothing of the controller's other ones.
#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class PulseAnimation;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace game {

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
  Daily = 12,  // today's road
};
inline constexpr int kMainMenuEntries = 13;

// The main menu: the title plate with the best scores, the banner place, the buttons.
struct MainMenuView {
  engine::GameObject* FBText = nullptr;    // the social page's address (television)
  engine::GameObject* FBButton = nullptr;  // the social page's button (elsewhere)
  engine::Button* StartButton = nullptr;
  engine::Text* VersionText = nullptr;
  engine::Button* MoreGamesButton = nullptr;
  engine::Button* LeaderboardsButton = nullptr;
  std::vector<engine::GameObject*> MainButtonsToHide;  // by MainMenuEntry
  engine::Image* MainBannerImage = nullptr;
  engine::GameObject* MainBannerButton = nullptr;
  engine::GameObject* HelpImage = nullptr;
  engine::Text* HelpImageText = nullptr;
  std::vector<engine::RectTransform*> toAnimateFromTop, toAnimateHorizontaly;
  engine::Text *textLast = nullptr, *textBest = nullptr, *textExtremeBest = nullptr;
  std::vector<engine::GameObject*> ButtonsToChange;  // each with a button and its image
  std::vector<engine::GameObject*> PanelsToChange;   // each with an image
};

// What shows during a run: the in-game score and the tutorial hint.
struct HudView {
  engine::Image* scoreIngamebg = nullptr;
  engine::Text* scoreIngame = nullptr;
  engine::GameObject* TutorialImage = nullptr;
  engine::GameObject* tutorialSubImage = nullptr;
  engine::Text* tutorialText = nullptr;
};

struct HelpView {
  engine::Text* HelpText = nullptr;
  engine::Button* HelpCloseButton = nullptr;
};

struct MoreGamesView {
  std::vector<engine::Button*> MoreGamesBtns;  // one a banner; the picture is each one's first child
  engine::Button* MoreGamesCloseButton = nullptr;
};

struct SettingsView {
  engine::GameObject *SoundOn = nullptr, *SoundOff = nullptr;
  engine::Text* SoundText = nullptr;
  engine::GameObject *MusicOn = nullptr, *MusicOff = nullptr;
  engine::Text* MusicText = nullptr;
  engine::Button* LanguagesButton = nullptr;
  engine::Button* SettingsCloseButton = nullptr;
  engine::Button* ControlsButton = nullptr;  // opens the controls in the settings' place
  // The rows beyond sound and music on/off: the volumes, comfort and usage reports.
  struct PreferenceRows {
    engine::Slider *musicVolume = nullptr, *effectsVolume = nullptr;
    engine::Text *musicVolumeValue = nullptr, *effectsVolumeValue = nullptr, *textScaleValue = nullptr;
    engine::GameObject *reduceMotionOn = nullptr, *reduceMotionOff = nullptr;
    engine::GameObject *usageReportsOn = nullptr, *usageReportsOff = nullptr;
    engine::GameObject *ghostOn = nullptr, *ghostOff = nullptr;
  };
  PreferenceRows Prefs;
};

struct ColorsView {
  std::vector<engine::GameObject*> ColorMarkers;  // by ColorType
  engine::Button* ColorsCloseButton = nullptr;
};

struct LanguagesView {
  std::vector<engine::GameObject*> LanguageMarkers;  // by the text table's language
  engine::Button* LanguagesCloseButton = nullptr;
};

struct LeaderboardsView {
  std::vector<engine::Text*> EasyScoreList, NormalScoreList, ExtremeScoreList;
  engine::Button* LeaderboardsCloseButton = nullptr;
  engine::Button* StatisticsButton = nullptr;  // opens the statistics in the boards' place
};

// The player's totals.
struct StatisticsView {
  engine::Button* StatisticsCloseButton = nullptr;
  // The figures, by the RunStatistics order: runs on Easy, Normal, Extreme, gates, longest,
  // time, session best.
  std::vector<engine::Text*> StatisticsValues;
};

// The first launch's usage-report question.
struct ConsentView {
  engine::Button* ConsentNoButton = nullptr;
};

struct ResultsView {
  engine::Text* ScoreText = nullptr;
  engine::Text* BestText = nullptr;
  engine::PulseAnimation* BestTextHighlight = nullptr;  // BestText's highlight animation
  engine::Button* ResultsPlayButton = nullptr;
  engine::GameObject* NewScoreText = nullptr;
  // Under the best: how many points the next run needs to beat it.
  engine::Text* ToBeatText = nullptr;
  engine::Button* ResultsBannerButton = nullptr;
  engine::Image* ResultsBannerImage = nullptr;
  // Lays the card out with room for the banner (true) or closed up without it.
  std::function<void(bool banner)> LayOutResults;
};

// Every view of the screen controller (the pause screen is its card and resume button alone).
struct MenuViews : MainMenuView,
                   HudView,
                   HelpView,
                   MoreGamesView,
                   SettingsView,
                   ColorsView,
                   LanguagesView,
                   LeaderboardsView,
                   StatisticsView,
                   ConsentView,
                   ResultsView {};

}  // namespace game
