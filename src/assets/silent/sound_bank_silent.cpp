// The headless runner's bank: every sound as silence of its own length, rate and channels, as
// the build made it (the index sound_baker wrote). The runner never plays a sample; a run only
// needs the names and lengths (how long a track or an effect is heard). So the runner neither
// carries the game's built-in samples nor synthesizes anything at start-up. Linked as an
// object, it stands in for sound_bank_built_in.cpp.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "assets/built_in_sound_index.hpp"
#include "assets/sound_bank.hpp"
#include "assets/sound_recipes.hpp"

namespace game {
namespace {

constexpr std::size_t kLongest = [] {
  std::size_t n = 0;
  for (const BuiltInSound& s : kBuiltInSounds) n = std::max(n, s.count);
  return n;
}();

// Zero-filled and never written or read: the pages are never touched, so it costs no memory.
std::int16_t g_silence[kLongest];

std::shared_ptr<const engine::AudioClip> Silent(const SoundRecipe& recipe, std::size_t at) {
  const BuiltInSound& sound = BuiltInSoundFor(recipe, at);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = sound.name;
  clip->sampleRate = sound.sampleRate;
  clip->channels = sound.channels;
  clip->builtIn = std::span<const std::int16_t>(g_silence, sound.count);
  return clip;
}

}  // namespace

const SoundBank& SoundBank::Get() {
  static const SoundBank bank = [] {
    std::vector<Clip> music, effects;
    std::size_t at = 0;
    for (const SoundRecipe& r : kMusicRecipes) music.push_back(Silent(r, at++));
    for (const SoundRecipe& r : kEffectRecipes) effects.push_back(Silent(r, at++));
    return SoundBank(std::move(music), std::move(effects));
  }();
  return bank;
}

}  // namespace game
