#pragma once
#include "core/game_types.hpp"
#include "util/util.hpp"

namespace engine {
class SettingsStore;
}

namespace game {

// The text table's language of a saved language (the two numberings differ).
Util::LanguageType TextLanguageOf(Languages saved);

// What the loading screen and its stops speak, before the per-launch set-up has read the
// saved state: the language the player chose (in the store, read at start-up already), else
// the system's, which a first launch takes, else English.
Util::LanguageType LaunchTextLanguage(const engine::SettingsStore& store);

}  // namespace game
