#include "ui/captions.hpp"

#include <array>

#include "util/util.hpp"

namespace game {
namespace {

// One row a key; a column per language of the text table (Util::LanguageType order). An empty
// text falls back to English.
struct Row {
  CaptionKey key;
  std::array<const char*, 5> text;  // ENGLISH, FRENCH, SPANISH, GERMAN, PORT
};

// clang-format off
constexpr Row kCaptions[] = {
    {CaptionKey::Title, {"SHAPEGATE"}},
    {CaptionKey::Normal, {"NORMAL"}},
    {CaptionKey::Easy, {"EASY"}},
    {CaptionKey::Extreme, {"EXTREME"}},
    {CaptionKey::Play, {"PLAY"}},
    {CaptionKey::Help, {"HELP"}},
    {CaptionKey::Settings, {"SETTINGS"}},
    {CaptionKey::Scores, {"SCORES"}},
    {CaptionKey::MoreGames, {"MORE GAMES"}},
    {CaptionKey::FollowUs, {"FOLLOW US"}},
    {CaptionKey::Close, {"CLOSE"}},
    {CaptionKey::HowToPlay, {"HOW TO PLAY"}},
    {CaptionKey::Colours, {"COLOURS"}},
    {CaptionKey::Language, {"LANGUAGE"}},
    {CaptionKey::RateTheGame, {"RATE THE GAME"}},
    {CaptionKey::Leaderboards, {"LEADERBOARDS"}},
    {CaptionKey::Paused, {"PAUSED"}},
    {CaptionKey::Resume, {"RESUME"}},
    {CaptionKey::PlayAgain, {"PLAY AGAIN"}},
    {CaptionKey::Menu, {"MENU"}},
    {CaptionKey::On, {"ON"}},
    {CaptionKey::Off, {"OFF"}},
    {CaptionKey::Pause, {"II"}},
    {CaptionKey::None, {""}},
};
// clang-format on
static_assert(std::size(kCaptions) == static_cast<std::size_t>(CaptionKey::Count), "a row for every key");

}  // namespace

std::string Caption(CaptionKey key) {
  const auto i = static_cast<std::size_t>(key);
  if (i >= std::size(kCaptions)) return {};
  const Row& row = kCaptions[i];
  const auto language = static_cast<std::size_t>(Util::Language);
  const char* text = language < row.text.size() ? row.text[language] : nullptr;
  return text && *text ? text : row.text[0];
}

}  // namespace game
