#pragma once
// The screens of the game scene, one small class each. The screen controller owns them (one
// MenuScreens per scene load) and its handlers forward to them.
#include <memory>
#include <utility>
#include <vector>

#include "ui/controls_screen.hpp"
#include "ui/screens/screen.hpp"
#include "ui/screens/screen_stack.hpp"
#include "ui/screens/screen_table.hpp"

namespace game {

class GlobalVars;

// The main menu, at the bottom of the stack; it is also what is left during a run, where the
// back key pauses.
class MainMenuScreen final : public Screen {
 public:
  using Screen::Screen;
  engine::GameObject* Root() const override { return nullptr; }
  void Back() override;
};

// A screen over the main menu opened and closed by its row of the screen table.
class OverlayScreen : public Screen {
 public:
  OverlayScreen(ScreenHost& host, ScreenType type) : Screen(host), row_(RowOf(type)) {}
  engine::GameObject* Root() const override;
  void Back() override { Close(); }
  void Open();
  void Close();

 protected:
  // The screen's own step on opening, after the focus moved and before the main banner and the
  // reports.
  virtual void Opened() {}
  // Where the focus goes when it closes.
  virtual engine::Button* FocusOnClose() const { return views_.*row_.focusOnClose; }
  // The screen's own step on closing, after it hid and before the focus moves.
  virtual void Closed() {}

 private:
  const ScreenRow& row_;
};

class HelpScreen final : public OverlayScreen {
 public:
  explicit HelpScreen(ScreenHost& host) : OverlayScreen(host, ScreenType::HelpScreen) {}
};

// Sound and music on or off, the volumes, reduce motion, the text size and usage reports; the
// pickers open from it (settings_screen.cpp).
class SettingsScreen final : public OverlayScreen {
 public:
  explicit SettingsScreen(ScreenHost& host) : OverlayScreen(host, ScreenType::Settings) {}

  // Each row shows what is stored.
  void ShowSoundRow();
  void ShowMusicRow();
  void ShowPreferenceRows();

  void OnSoundClicked();
  void OnMusicClicked();
  void OnMusicVolumeChanged(int percent, bool byPointer);
  void OnEffectsVolumeChanged(int percent, bool byPointer);
  // A drag of a volume slider let go: reported once.
  void OnVolumeDragEnded(bool music);
  void OnReduceMotionClicked();
  void OnGhostClicked();
  void OnLargerTextClicked();
  void OnUsageReportsClicked();
};

class ColorsScreen final : public OverlayScreen {
 public:
  explicit ColorsScreen(ScreenHost& host) : OverlayScreen(host, ScreenType::Colors) {}
};

// Closes straight back to the main menu, where the languages button (on the settings screen)
// is hidden: the remote goes to play then rather than to nothing.
class LanguagesScreen final : public OverlayScreen {
 public:
  explicit LanguagesScreen(ScreenHost& host) : OverlayScreen(host, ScreenType::Languages) {}

 protected:
  engine::Button* FocusOnClose() const override;
};

// Fills the boards as it opens.
class LeaderboardsScreen final : public OverlayScreen {
 public:
  explicit LeaderboardsScreen(ScreenHost& host) : OverlayScreen(host, ScreenType::Leaderboards) {}

 protected:
  void Opened() override;
};

// Shows one button per cross-promotion banner, with the banner's picture.
class MoreGamesScreen final : public OverlayScreen {
 public:
  explicit MoreGamesScreen(ScreenHost& host) : OverlayScreen(host, ScreenType::MoreGames) {}

 protected:
  void Opened() override;
};

// The player's totals, opened from the leaderboards in their place; closing goes back to them.
class StatisticsScreen final : public OverlayScreen {
 public:
  explicit StatisticsScreen(ScreenHost& host) : OverlayScreen(host, ScreenType::Statistics) {}
  // Its figures from the stored totals.
  void Fill();
  void OnClickStatisticsClose() { Close(); }

 protected:
  void Opened() override;
  void Closed() override;
};

// The first launch's question whether usage reports may be sent (yes, no). Back puts it away
// unanswered: nothing is sent, and the next launch asks again.
class ConsentScreen final : public OverlayScreen {
 public:
  ConsentScreen(ScreenHost& host, SettingsScreen& settings)
      : OverlayScreen(host, ScreenType::Consent), settings_(settings) {}
  void OnConsentYes() { Answer(true); }
  void OnConsentNo() { Answer(false); }

 private:
  // The answer is kept, the question goes, and the settings' usage-report row shows it.
  void Answer(bool yes);
  SettingsScreen& settings_;
};

// Opened by the run controller; back resumes.
class PauseScreen final : public Screen {
 public:
  using Screen::Screen;
  engine::GameObject* Root() const override;
  void Back() override { Close(); }
  void Close();
};

// After a run: the score, the best, the new-best badge, replay and the menu.
class ResultsScreen final : public Screen {
 public:
  using Screen::Screen;
  engine::GameObject* Root() const override;
  void Back() override { Close(); }
  void Open();
  void Close();

 private:
  // The card closes up when no banner shows: no gap where it would be.
  void CloseUpResults();
  GlobalVars* EnterResults();
  // The results of today's road: its score, the best of the day and the streak.
  void OpenDaily();
  void OpenRace();
};

// The hint over the road before the figure runs: a tap anywhere starts it; back pauses.
class TutorialScreen final : public Screen {
 public:
  using Screen::Screen;
  engine::GameObject* Root() const override;
  void Back() override;
  void Open();
};

// Every screen of one load of the game scene, on their stack.
struct MenuScreens {
  explicit MenuScreens(ScreenHost& host);
  ~MenuScreens();
  // The scene is going: the stack stops following the screens and lets go of the input.
  void Detach();
  // A screen beyond these, made by the builder of its view: kept until the scene goes and
  // followed by the stack from now on (it goes on top when it shows).
  template <class S, class... Args>
  S& Make(Args&&... args) {
    auto owned = std::make_unique<S>(std::forward<Args>(args)...);
    S& screen = *owned;
    more_.push_back(std::move(owned));
    stack.Add(screen);
    return screen;
  }

  ScreenStack stack;
  MainMenuScreen mainMenu;
  HelpScreen help;
  MoreGamesScreen moreGames;
  SettingsScreen settings;
  ColorsScreen colors;
  LanguagesScreen languages;
  LeaderboardsScreen leaderboards;
  StatisticsScreen statistics;
  ConsentScreen consent;
  PauseScreen pause;
  ResultsScreen results;
  TutorialScreen tutorial;
  ControlsScreen controls;
  int changesToken = 0;

 private:
  std::vector<std::unique_ptr<Screen>> more_;
};

}  // namespace game
