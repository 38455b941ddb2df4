/*
 * Chooses the text language at launch: a stored choice or else the system's language goes through
 * one mapping into the text table's numbering.
 */
#include "startup/launch_language.hpp"

#include "core/settings_keys.hpp"
#include "core/system_language.hpp"
#include "engine/store/settings_store.hpp"

namespace game {

Util::LanguageType TextLanguageOf(Languages saved) {
  switch (saved) {
    case Languages::SPANISH: return Util::LanguageType::SPANISH;
    case Languages::FRENCH: return Util::LanguageType::FRENCH;
    case Languages::PORTUGUESE: return Util::LanguageType::PORT;
    case Languages::GERMAN: return Util::LanguageType::GERMAN;
    case Languages::ENGLISH:
    case Languages::NONE: break;
  }
  // A stored number that matches no enumerator passes through the switch and lands here too, so it
  // reads as English.
  return Util::LanguageType::ENGLISH;
}

Util::LanguageType LaunchTextLanguage(const engine::SettingsStore& store) {
  if (store.HasKey(keys::kLanguage)) return TextLanguageOf(static_cast<Languages>(store.GetInt(keys::kLanguage, 0)));
  return TextLanguageOf(SystemLanguage());
}

}  // namespace game
