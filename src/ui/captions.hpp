#pragma once
#include <string>

namespace game {

// Every fixed caption of the menus by key: buttons, screen titles, board headings. The
// builders name a key; the text comes from here, so a caption has one place to be translated.
enum class CaptionKey : int {
  Title,
  Normal,
  Easy,
  Extreme,
  Play,
  Help,
  Settings,
  Scores,
  MoreGames,
  FollowUs,
  Close,
  HowToPlay,
  Colours,
  Language,
  RateTheGame,
  Leaderboards,
  Paused,
  Resume,
  PlayAgain,
  Menu,
  On,
  Off,
  Pause,
  None,  // no caption (a picture button)
  Count
};

// The caption of `key` in the interface's language; English where that language has none.
std::string Caption(CaptionKey key);

}  // namespace game
