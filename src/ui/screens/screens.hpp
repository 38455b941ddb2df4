#pragma once
// The screens of the game scene, one small class each. The screen controller owns them (one
// MenuScreens per scene load) and its handlers forward to them.
#include "ui/controls_screen.hpp"
#include "ui/screens/screen.hpp"
#include "ui/screens/screen_stack.hpp"
#include "ui/screens/screen_table.hpp"

namespace game {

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
  OverlayScreen(UIController& ui, ScreenType type) : Screen(ui), row_(RowOf(type)) {}
  engine::GameObject* Root() const override;
  void Back() override { Close(); }
  void Open();
  void Close();

 protected:
  // The screen's own step on opening, after the focus moved and before the main banner and the
  // reports.
  virtual void Opened() {}
  // Where the focus goes when it closes.
  virtual engine::Button* FocusOnClose() const { return ui_.*row_.focusOnClose; }
  // The screen's own step on closing, after it hid and before the focus moves.
  virtual void Closed() {}

 private:
  const ScreenRow& row_;
};

class HelpScreen final : public OverlayScreen {
 public:
  explicit HelpScreen(UIController& ui) : OverlayScreen(ui, ScreenType::HelpScreen) {}
};

class SettingsScreen final : public OverlayScreen {
 public:
  explicit SettingsScreen(UIController& ui) : OverlayScreen(ui, ScreenType::Settings) {}
};

class ColorsScreen final : public OverlayScreen {
 public:
  explicit ColorsScreen(UIController& ui) : OverlayScreen(ui, ScreenType::Colors) {}
};

// Closes straight back to the main menu, where the languages button (on the settings screen)
// is hidden: the remote goes to play then rather than to nothing.
class LanguagesScreen final : public OverlayScreen {
 public:
  explicit LanguagesScreen(UIController& ui) : OverlayScreen(ui, ScreenType::Languages) {}

 protected:
  engine::Button* FocusOnClose() const override;
};

// Fills the boards as it opens.
class LeaderboardsScreen final : public OverlayScreen {
 public:
  explicit LeaderboardsScreen(UIController& ui) : OverlayScreen(ui, ScreenType::Leaderboards) {}

 protected:
  void Opened() override;
};

// Shows one button per cross-promotion banner, with the banner's picture.
class MoreGamesScreen final : public OverlayScreen {
 public:
  explicit MoreGamesScreen(UIController& ui) : OverlayScreen(ui, ScreenType::MoreGames) {}

 protected:
  void Opened() override;
};

// The player's totals, opened from the leaderboards in their place; closing goes back to them.
class StatisticsScreen final : public OverlayScreen {
 public:
  explicit StatisticsScreen(UIController& ui) : OverlayScreen(ui, ScreenType::Statistics) {}

 protected:
  void Opened() override;
  void Closed() override;
};

// The first launch's question whether usage reports may be sent (yes, no). Back puts it away
// unanswered: nothing is sent, and the next launch asks again.
class ConsentScreen final : public OverlayScreen {
 public:
  explicit ConsentScreen(UIController& ui) : OverlayScreen(ui, ScreenType::Consent) {}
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
  explicit MenuScreens(UIController& ui);
  ~MenuScreens();
  // The scene is going: the stack stops following the screens and lets go of the input.
  void Detach();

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
};

}  // namespace game
