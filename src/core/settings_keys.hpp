#pragma once

// Every key the game keeps in the settings store, with its type and default.
namespace game::keys {
inline constexpr const char* kSavedFirstRun = "savedFirstRun";          // int, 0: launches counted so far
inline constexpr const char* kLanguage = "Language";                    // int Languages value, 0
inline constexpr const char* kSoundsOn = "soundsOn";                    // int 0/1, 1
inline constexpr const char* kMusicOn = "musicOn";                      // int 0/1, 1
inline constexpr const char* kCurrentColor = "CurrentColor";            // int, 0
inline constexpr const char* kUserGuid = "userguid";                    // text, "TEST_GUID"
inline constexpr const char* kTotalPlays = "TotalPlays";                // int, 0
inline constexpr const char* kEasyScores = "EasyScores";                // text (JSON), "nope"
inline constexpr const char* kNormalScores = "NormalScores";            // text (JSON), "nope"
inline constexpr const char* kExtremeScores = "ExtremeScores";          // text (JSON), "nope"
inline constexpr const char* kLastScore = "LAST_SCORE";                 // int, 0
inline constexpr const char* kBestScore = "BEST_SCORE";                 // int, 0 (Normal)
inline constexpr const char* kEasyBestScore = "EASY_BEST_SCORE";        // int, 0
inline constexpr const char* kExtremeBestScore = "EXTREME_BEST_SCORE";  // int, 0
inline constexpr const char* kBannerShowCount = "Banner_Show_Count";    // int, 0

// Kept by the game beyond the saved state above, each written when the player changes it.
inline constexpr const char* kAnalyticsConsent = "analyticsConsent";  // int 1 yes / 0 no; none: not asked yet
inline constexpr const char* kMusicVolume = "musicVolume";            // int percent 0-100 in tens, 100
inline constexpr const char* kEffectsVolume = "effectsVolume";        // int percent 0-100 in tens, 100
inline constexpr const char* kReduceMotion = "reduceMotion";          // int 0/1, 0
inline constexpr const char* kTextScale = "textScale";                // int percent 100/125/150, 100
inline constexpr const char* kGhost = "ghostOn";                      // int 0/1, 1: the daily road's ghost
// The player's controls, one text a bindable action ("key:32 key:13 pad:0 mouse:3", codes as the
// engine's input names them); none: the shipped ones. Written when the player changes them.
inline constexpr const char* kControlsShape = "controlsShape";
inline constexpr const char* kControlsPause = "controlsPause";
inline constexpr const char* kControlsSelect = "controlsSelect";
inline constexpr const char* kControlsBack = "controlsBack";
inline constexpr const char* kControlsUp = "controlsUp";
inline constexpr const char* kControlsDown = "controlsDown";
inline constexpr const char* kControlsLeft = "controlsLeft";
inline constexpr const char* kControlsRight = "controlsRight";
// Statistics, counted at every game over.
inline constexpr const char* kStatsRunsEasy = "statsRunsEasy";        // int, 0: runs finished in Easy
inline constexpr const char* kStatsRunsNormal = "statsRunsNormal";    // int, 0
inline constexpr const char* kStatsRunsExtreme = "statsRunsExtreme";  // int, 0
inline constexpr const char* kStatsGatesPassed = "statsGatesPassed";  // int, 0: over all runs
inline constexpr const char* kStatsLongestRun = "statsLongestRun";    // float seconds, 0
inline constexpr const char* kStatsTimePlayed = "statsTimePlayed";    // float seconds, 0: runs only, pauses not counted

// Today's road (the daily run), apart from the three difficulties' scores and boards.
inline constexpr const char* kDailyDay = "dailyDay";        // int, 0: the UTC day (since 1970) last played
inline constexpr const char* kDailyBest = "dailyBest";      // int, 0: the best score of that day
inline constexpr const char* kDailyStreak = "dailyStreak";  // int, 0: days played in a row up to that day
inline constexpr const char* kTestGuid = "TEST_GUID";
inline constexpr const char* kNoScores = "nope";
}  // namespace game::keys
