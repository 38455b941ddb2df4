/*
 * Picks one of the game's languages from the locale variables of the environment. SystemLanguage
 * finds the locale name, tries the LANGUAGE list first unless the locale is a plain one, and
 * passes each candidate through LanguageOfLocale, which answers NONE for a name it does not know.
 * The overload without arguments reads through std::getenv.
 */
#include "core/system_language.hpp"

#include <cstdlib>

namespace game {

Languages LanguageOfLocale(std::string_view locale) {
  // The language is the part before the territory, codeset and modifier: "pt" of "pt_BR.UTF-8@euro".
  const std::size_t end = locale.find_first_of("_.@-");
  // With no separator, find_first_of gives npos and substr keeps the whole name.
  const std::string_view code = locale.substr(0, end);
  struct Named {
    std::string_view code;
    Languages language;
  };
  static constexpr Named kCodes[] = {{"en", Languages::ENGLISH},
                                     {"es", Languages::SPANISH},
                                     {"fr", Languages::FRENCH},
                                     {"pt", Languages::PORTUGUESE},
                                     {"de", Languages::GERMAN}};
  for (const Named& n : kCodes)
    if (code == n.code) return n.language;
  return Languages::NONE;
}

Languages SystemLanguage(const std::function<const char*(const char*)>& lookup) {
  const auto get = [&lookup](const char* name) -> std::string_view {
    const char* v = lookup ? lookup(name) : nullptr;
    return v ? std::string_view(v) : std::string_view();
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = get(name);
    if (!locale.empty()) break;
  }
  // The "C" locale means untranslated messages, whatever LANGUAGE says.
  const bool plain = locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.";
  if (!plain) {
    // For "it:de:fr", the entry "it" gives NONE and is dropped, then "de" returns GERMAN before
    // "fr" is looked at.
    std::string_view list = get("LANGUAGE");
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const Languages l = LanguageOfLocale(list.substr(0, colon));
      if (l != Languages::NONE) return l;
      // The last entry has no colon. Going on would remove npos + 1 characters, which wraps to 0,
      // and the loop would never end.
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  const Languages l = LanguageOfLocale(locale);
  return l == Languages::NONE ? Languages::ENGLISH : l;
}

Languages SystemLanguage() {
  return SystemLanguage([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace game
