/*
 * Holds as constant data what differs between the simple overlay screens, so that one pair of open
 * and close routines can serve them. Widgets are named by pointers to members of MenuViews, which
 * lets the table exist before any view is built; they are resolved against the live views at the
 * moment of use. RowOf hands out a reference into the static table, so it stays valid for the
 * whole program.
 */
#include "ui/screens/screen_table.hpp"

#include <cassert>

#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace game {
namespace {

using GA = GoogleAnalyticsController;
using FB = FCMController;
using U = MenuViews;

// Slots not given a function are null, and the sender skips them; kNone therefore sends nothing,
// and the two below send one report.
constexpr Reports kNone{};
constexpr Reports kGaMainMenu{GA::reportMainMenuScreen};
constexpr Reports kFbMainMenu{FB::reportMainMenuScreen};

// clang-format off
constexpr ScreenRow kRows[] = {
  // screen                   close button                 focus on close  main   settings banner
  {ScreenType::HelpScreen,   &U::HelpCloseButton,         &U::StartButton, false, false,   true,
   {GA::reportHelpScreen, GA::reportHelpButtonEvent}, kNone, kGaMainMenu, kFbMainMenu},
  {ScreenType::MoreGames,    &U::MoreGamesCloseButton,    &U::StartButton, true,  false,   true,
   {GA::reportMoreGamesScreen, GA::reportMoreGamesButtonEvent},
   {FB::reportMoreGamesScreen, FB::reportMoreGamesButtonEvent}, kGaMainMenu, kFbMainMenu},
  {ScreenType::Settings,     &U::SettingsCloseButton,     &U::StartButton, true,  false,   true,
   {GA::reportSettingsScreen, GA::reportSettingsButtonEvent},
   {FB::reportSettingsScreen, FB::reportSettingsButtonEvent}, kGaMainMenu, kFbMainMenu},
  {ScreenType::Colors,       &U::ColorsCloseButton,       &U::StartButton, true,  true,    true,
   {GA::reportColorsScreen, GA::reportColorsButtonEvent},
   {FB::reportColorsScreen, FB::reportColorsButtonEvent}, kGaMainMenu, kFbMainMenu},
  {ScreenType::Languages,    &U::LanguagesCloseButton,    &U::LanguagesButton, true, true,  false,
   kNone, kNone, kGaMainMenu, kFbMainMenu},
  {ScreenType::Leaderboards, &U::LeaderboardsCloseButton, &U::LeaderboardsButton, true, false, false,
   kNone, kNone, kNone, kNone},
  // Over the leaderboards, in their place: the main menu stays hidden.
  {ScreenType::Statistics,   &U::StatisticsCloseButton,   &U::StatisticsButton, false, false, false,
   {GA::reportStatisticsScreen}, {FB::reportStatisticsScreen}, kNone, kNone},
  // The question asks nothing of the services: it is what decides whether they hear anything.
  {ScreenType::Consent,      &U::ConsentNoButton,         &U::StartButton, true,  false,   false,
   kNone, kNone, kNone, kNone},
};
// clang-format on

}  // namespace

// Rows are found by their screen value, not by position, so they can be reordered, except that the
// first one is also the fallback.
const ScreenRow& RowOf(ScreenType screen) {
  for (const ScreenRow& row : kRows)
    if (row.screen == screen) return row;
  // With asserts compiled out, a screen without a row, such as Pause or Results, gets the help
  // screen's row.
  assert(false && "no row for that screen");
  return kRows[0];
}

}  // namespace game
