#pragma once
#include <string>

#include "engine/scene/component.hpp"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace game {

// Every fixed caption of the menus by key: buttons, screen titles, board headings. The
// builders name a key; the text comes from the caption table of every screen
// (util/captions.hpp), in the interface's language.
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
  Daily,
  None,  // no caption (a picture button)
  Count
};

// The caption of `key` in the interface's language.
std::string Caption(CaptionKey key);
// Its key in the caption table ("menu.play"); empty for None.
const char* CaptionTableKey(CaptionKey key);

// On a label that shows a caption: the label follows the language when it is chosen. Either a
// menu key or a table key ("settings.reduceMotion").
class CaptionText : public engine::Component {
 public:
  CaptionKey caption = CaptionKey::None;
  std::string key;
  std::string value;  // put in for the key's "{}" (a key's name in a hint)
  void Refresh();
};
CaptionText& MarkCaption(engine::Text& text, CaptionKey caption);
CaptionText& MarkCaption(engine::Text& text, std::string key, std::string value = {});
// Every marked label of the scene, shown or hidden, in the current language.
void RefreshCaptions(engine::World& world);

}  // namespace game
