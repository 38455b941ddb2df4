#pragma once
#include <functional>
#include <string_view>

#include "core/game_types.hpp"

namespace game {

// The interface language the system asks for, read as the C library's message catalogues do:
// LC_ALL, then LC_MESSAGES, then LANG name the locale; unless that is "C" or "POSIX", the list
// in LANGUAGE (entries separated by ':') comes first. The first of the game's five languages
// found wins; none of them gives English.
Languages SystemLanguage();
// The same with the variables read through `lookup` (null or empty: unset).
Languages SystemLanguage(const std::function<const char*(const char*)>& lookup);
// The game's language of one locale name ("de_DE.UTF-8", "pt_BR", "fr"); NONE when it is none
// of the five.
Languages LanguageOfLocale(std::string_view locale);

}  // namespace game
