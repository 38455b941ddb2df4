// The game's bank: the sounds the build made (sound_baker) and put into the program
// (built_in_sounds.S). A program that links another SoundBank::Get() (the headless runner's,
// silent/) leaves this file, and with it the samples, out of its link.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "assets/built_in_sound_index.hpp"
#include "assets/sound_bank.hpp"
#include "assets/sound_recipes.hpp"

// The samples of every sound, one after another.
extern "C" const std::int16_t shapegate_built_in_sounds[];

namespace game {
namespace {

std::shared_ptr<const engine::AudioClip> BuiltIn(const SoundRecipe& recipe, std::size_t at) {
  const BuiltInSound& sound = BuiltInSoundFor(recipe, at);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = sound.name;
  clip->sampleRate = sound.sampleRate;
  clip->channels = sound.channels;
  clip->builtIn = std::span<const std::int16_t>(shapegate_built_in_sounds + sound.first, sound.count);
  return clip;
}

}  // namespace

const SoundBank& SoundBank::Get() {
  static const SoundBank bank = [] {
    std::vector<Clip> music, effects;
    std::size_t at = 0;
    for (const SoundRecipe& r : kMusicRecipes) music.push_back(BuiltIn(r, at++));
    for (const SoundRecipe& r : kEffectRecipes) effects.push_back(BuiltIn(r, at++));
    return SoundBank(std::move(music), std::move(effects));
  }();
  return bank;
}

}  // namespace game
