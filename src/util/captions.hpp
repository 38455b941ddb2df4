#pragma once
#include <span>
#include <string>
#include <string_view>

#include "util/util.hpp"

namespace game {

// Every text the player reads on a screen (button captions, row labels, titles, hints, the
// loading and stop screens), in the game's five languages, under one key each. Screens name the
// key; the text follows the language chosen (Util::Language) whenever they refresh.
namespace captions {

inline constexpr int kLanguageCount = 5;

struct Entry {
  const char* key;
  // Indexed by Util::LanguageType: English, French, Spanish, German, Portuguese.
  const char* text[kLanguageCount];
};

// The whole table, in a fixed order (tests walk it).
std::span<const Entry> All();
// The text under `key` in `language`; the key itself when the table has no such entry (so a
// missing entry shows on screen and a test finds it).
std::string_view Text(std::string_view key, Util::LanguageType language);
// In the current language.
inline std::string_view Text(std::string_view key) { return Text(key, Util::Language); }
// `key`'s text with "{}" replaced by `value` (a key name in a hint, a number in a row).
std::string Format(std::string_view key, std::string_view value, Util::LanguageType language);
inline std::string Format(std::string_view key, std::string_view value) { return Format(key, value, Util::Language); }
bool Has(std::string_view key);

}  // namespace captions
}  // namespace game
