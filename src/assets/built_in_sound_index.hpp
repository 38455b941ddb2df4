#pragma once
// Where each sound the build made (sound_baker) stands among the built-in samples, with its
// rate and channels, in the bank's order: music by difficulty value, then the effects.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "assets/sound_recipes.hpp"

namespace game {

struct BuiltInSound {
  const char* name;
  std::size_t first, count;
  int sampleRate, channels;
};

// Written by sound_baker.
inline constexpr BuiltInSound kBuiltInSounds[] = {
#include "built_in_sounds_index.inc"
};
static_assert(std::size(kBuiltInSounds) == std::size(kMusicRecipes) + std::size(kEffectRecipes));

// The entry at `at`, checked to be the recipe's.
inline const BuiltInSound& BuiltInSoundFor(const SoundRecipe& recipe, std::size_t at) {
  const BuiltInSound& sound = kBuiltInSounds[at];
  if (std::string_view(sound.name) != recipe.name)
    throw std::logic_error(std::string("built-in sound ") + sound.name + " stands where " + recipe.name + " belongs");
  return sound;
}

}  // namespace game
