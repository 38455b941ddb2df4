#pragma once
#include <array>

#include "ui/screens/views.hpp"

namespace engine {
class Button;
}

namespace game {

// The analytics reports a screen sends at a step, in order, to one sink.
using Reports = std::array<void (*)(), 2>;

// How one of the simple screens over the main menu opens and closes. Opening: the main-menu
// entries hide (when asked), the screen shows (replacing the settings screen, when asked),
// the focus goes to its close button, the screen's own step runs, the main banner hides (when
// asked), then the reports, Google Analytics first. Closing: the main-menu entries come back
// (when they were hidden), the screen hides, the focus goes back, then the reports.
struct ScreenRow {
  ScreenType screen;
  engine::Button* MenuViews::*closeButton;   // focus on opening
  engine::Button* MenuViews::*focusOnClose;  // focus on closing
  bool hidesMainButtons;                     // OnMainHide around it
  bool replacesSettings;                     // a picker opened from the settings screen
  bool hidesMainBanner;
  Reports gaOpened, fbOpened, gaClosed, fbClosed;
};

// One row a screen: help, more games, settings, colours, languages, leaderboards, statistics
// and the usage-report question.
const ScreenRow& RowOf(ScreenType screen);

}  // namespace game
