// The language a first launch starts in, from the system's locale variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "core/settings_keys.hpp"
#include "core/system_language.hpp"
#include "support/game_state_fixture.hpp"

namespace {

using game::Languages;

// Turns locale variables into one of the game's languages in two ways: by calling SystemLanguage
// with a map in place of the environment, and by launching the game with the process's own LANG
// changed. Env is that map. It answers as getenv does, with null for a name it lacks, so an unset
// variable and an empty one stay different inputs. The text it returns belongs to the map, so the
// Env has to outlive its use. The launch test changes a variable the whole process shares, so it
// saves LANG first and puts it back at the end.
struct Env {
  std::map<std::string, std::string> vars;
  const char* operator()(const char* name) const {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  }
};

TEST(SystemLanguage, OneLocaleEach) {
  // The whole language part has to match, not its first two letters: "de" and "de_DE.UTF-8" give
  // German, but "deu" falls back to English. Territory, encoding and modifier make no difference,
  // as "pt_PT.UTF-8@euro" shows.
  const std::pair<const char*, Languages> cases[] = {
      {"de_DE.UTF-8", Languages::GERMAN},  {"pt_BR", Languages::PORTUGUESE},
      {"fr_CA", Languages::FRENCH},        {"es_MX", Languages::SPANISH},
      {"ja_JP", Languages::ENGLISH},       {"C", Languages::ENGLISH},
      {"C.UTF-8", Languages::ENGLISH},     {"POSIX", Languages::ENGLISH},
      {"en_GB.UTF-8", Languages::ENGLISH}, {"pt_PT.UTF-8@euro", Languages::PORTUGUESE},
      {"de", Languages::GERMAN},           {"", Languages::ENGLISH},
      {"deu", Languages::ENGLISH},
  };
  for (const auto& [locale, expected] : cases) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(game::SystemLanguage(Env{{{"LANG", locale}}}), expected);
  }
}

TEST(SystemLanguage, WhichVariableWins) {
  struct Case {
    const char* label;
    Env env;
    Languages expected;
  };
  // The locale comes from the first non-empty one of LC_ALL, LC_MESSAGES and LANG. LANGUAGE is a
  // list that goes before it, but just when that locale is set and is not "C". The list is read
  // left to right: "ja:nl:pt_BR:en" passes over two languages the game lacks and stops at
  // Portuguese, before English is reached.
  const Case cases[] = {
      {"nothing set", Env{}, Languages::ENGLISH},
      {"LC_ALL over LANG", Env{{{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}}, Languages::FRENCH},
      {"LC_MESSAGES over LANG", Env{{{"LC_MESSAGES", "es_ES"}, {"LANG", "de_DE"}}}, Languages::SPANISH},
      {"LC_ALL over LC_MESSAGES", Env{{{"LC_ALL", "pt_BR"}, {"LC_MESSAGES", "es_ES"}}}, Languages::PORTUGUESE},
      {"LANGUAGE first", Env{{{"LANGUAGE", "de:fr"}, {"LANG", "fr_FR.UTF-8"}}}, Languages::GERMAN},
      {"LANGUAGE skips what we lack", Env{{{"LANGUAGE", "ja:nl:pt_BR:en"}, {"LANG", "ja_JP.UTF-8"}}},
       Languages::PORTUGUESE},
      {"LANGUAGE of none of ours", Env{{{"LANGUAGE", "ja:nl"}, {"LANG", "de_DE.UTF-8"}}}, Languages::GERMAN},
      {"LANGUAGE ignored in the C locale", Env{{{"LANGUAGE", "de"}, {"LANG", "C"}}}, Languages::ENGLISH},
      {"LANGUAGE ignored with no locale", Env{{{"LANGUAGE", "de"}}}, Languages::ENGLISH},
      {"an empty LC_ALL is unset", Env{{{"LC_ALL", ""}, {"LANG", "de_AT"}}}, Languages::GERMAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(game::SystemLanguage(c.env), c.expected);
  }
}

// The first launch stores the system's language as the player's; later launches and a language
// the data folder already holds are not moved by the system.
TEST(SystemLanguage, TheFirstLaunchStartsInItAndAStoredChoiceWins) {
  struct Case {
    const char* label;
    const char* lang;
    // Empty means the test writes no language before the launch. The 2 in the last case is the
    // number of FRENCH, which the check on the stored value below depends on.
    std::optional<int> stored;
    Languages expected;
  };
  const Case cases[] = {
      {"German system", "de_DE.UTF-8", std::nullopt, Languages::GERMAN},
      {"Brazilian system", "pt_BR.UTF-8", std::nullopt, Languages::PORTUGUESE},
      {"Japanese system", "ja_JP.UTF-8", std::nullopt, Languages::ENGLISH},
      {"a French choice on a German system", "de_DE.UTF-8", 2, Languages::FRENCH},
  };
  const char* before = std::getenv("LANG");
  // The text is copied because setenv may invalidate what getenv returned. After this, the pointer
  // is used just to tell whether LANG was set at all.
  const std::string saved = before ? before : "";
  // These three come before LANG, so a value from the machine running the test would otherwise
  // decide every case.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    setenv("LANG", c.lang, 1);
    testing_support::GameStateFixture f;
    auto& store = f.h.engine().store();
    // Written before Launch and SetData, so the choice is already in the store when the first
    // launch looks for one.
    if (c.stored) store.SetInt(game::keys::kLanguage, *c.stored);
    game::GlobalVars& g = f.Launch();
    g.SetData();
    EXPECT_EQ(g.Language, c.expected);
    // The fallback of -1 is no expected language, so a key that was never written fails here
    // instead of passing as one.
    EXPECT_EQ(store.GetInt(game::keys::kLanguage, -1), static_cast<int>(c.expected));
    EXPECT_EQ(store.GetInt(game::keys::kSavedFirstRun), 1);
  }
  // A second launch reads the stored language, whatever the system says now.
  {
    setenv("LANG", "es_ES.UTF-8", 1);
    testing_support::GameStateFixture f;
    auto& store = f.h.engine().store();
    // A first launch leaves this flag at 1, as checked above, so writing it by hand makes this
    // launch count as a later one.
    store.SetInt(game::keys::kSavedFirstRun, 1);
    store.SetInt(game::keys::kLanguage, static_cast<int>(Languages::GERMAN));
    game::GlobalVars& g = f.Launch();
    g.SetData();
    EXPECT_EQ(g.Language, Languages::GERMAN);
  }
  // A LANG that was unset is removed again, not set to empty text.
  if (before)
    setenv("LANG", saved.c_str(), 1);
  else
    unsetenv("LANG");
}

}  // namespace
