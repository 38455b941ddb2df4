#include "ui/captions.hpp"

#include <array>

#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/text.hpp"
#include "util/captions.hpp"

namespace game {
namespace {

// The menus' keys in the caption table of every screen (util/captions.cpp, five languages).
// clang-format off
constexpr const char* kKeys[] = {
    "menu.title",         // Title
    "menu.normal",        // Normal
    "menu.easy",          // Easy
    "menu.extreme",       // Extreme
    "menu.play",          // Play
    "menu.help",          // Help
    "menu.settings",      // Settings
    "menu.scores",        // Scores
    "menu.moreGames",     // MoreGames
    "menu.followUs",      // FollowUs
    "common.close",       // Close
    "help.title",         // HowToPlay
    "settings.colours",   // Colours
    "settings.language",  // Language
    "settings.rate",      // RateTheGame
    "leaderboards.title", // Leaderboards
    "pause.title",        // Paused
    "pause.resume",       // Resume
    "results.playAgain",  // PlayAgain
    "results.menu",       // Menu
    "common.on",          // On
    "common.off",         // Off
    "hud.pause",          // Pause
    "menu.daily",         // Daily
    "",                   // None
};
// clang-format on
static_assert(std::size(kKeys) == static_cast<std::size_t>(CaptionKey::Count), "a key for every caption");

}  // namespace

const char* CaptionTableKey(CaptionKey key) {
  const auto i = static_cast<std::size_t>(key);
  return i < std::size(kKeys) ? kKeys[i] : "";
}

std::string Caption(CaptionKey key) {
  const char* name = CaptionTableKey(key);
  return *name ? std::string(captions::Text(name)) : std::string();
}

void CaptionText::Refresh() {
  if (auto* text = gameObject().GetComponent<engine::Text>()) {
    const std::string now = !key.empty() ? captions::Format(key, value) : Caption(caption);
    if (text->text != now) text->text = now;
  }
}

CaptionText& MarkCaption(engine::Text& text, CaptionKey caption) {
  auto* c = text.gameObject().GetComponent<CaptionText>();
  if (!c) c = &text.gameObject().AddComponent<CaptionText>();
  c->caption = caption;
  c->key.clear();
  return *c;
}

CaptionText& MarkCaption(engine::Text& text, std::string key, std::string value) {
  auto* c = text.gameObject().GetComponent<CaptionText>();
  if (!c) c = &text.gameObject().AddComponent<CaptionText>();
  c->key = std::move(key);
  c->value = std::move(value);
  c->Refresh();
  return *c;
}

void RefreshCaptions(engine::World& world) {
  // Hidden screens too: a language is chosen rarely, and every caption follows at once. An
  // object carries one caption at most (MarkCaption).
  world.ForEachOfTypeHiddenToo<CaptionText>([](CaptionText& c) { c.Refresh(); });
}

}  // namespace game
