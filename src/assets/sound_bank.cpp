#include "assets/sound_bank.hpp"

#include <cstddef>
#include <cstdint>
#include <future>
#include <span>
#include <stdexcept>
#include <string>

#include "assets/sound_recipes.hpp"

// The samples of every sound, one after another, put into the program by the build
// (built_in_sounds.S).
extern "C" const std::int16_t shapegate_built_in_sounds[];

namespace game {
namespace {

struct BuiltInSound {
  const char* name;
  std::size_t first, count;
  int sampleRate, channels;
};

// Written by sound_baker, in the bank's order.
constexpr BuiltInSound kBuiltIn[] = {
#include "built_in_sounds_index.inc"
};

std::shared_ptr<const engine::AudioClip> BuiltIn(const SoundRecipe& recipe, std::size_t at) {
  const BuiltInSound& sound = kBuiltIn[at];
  if (std::string_view(sound.name) != recipe.name)
    throw std::logic_error(std::string("built-in sound ") + sound.name + " stands where " + recipe.name + " belongs");
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = sound.name;
  clip->sampleRate = sound.sampleRate;
  clip->channels = sound.channels;
  clip->builtIn = std::span<const std::int16_t>(shapegate_built_in_sounds + sound.first, sound.count);
  return clip;
}

}  // namespace

SoundBank::SoundBank(std::vector<Clip> music, std::vector<Clip> effects)
    : music_(std::move(music)), effects_(std::move(effects)) {}

const SoundBank& SoundBank::Get() {
  static const SoundBank bank = [] {
    static_assert(std::size(kBuiltIn) == std::size(kMusicRecipes) + std::size(kEffectRecipes));
    std::vector<Clip> music, effects;
    std::size_t at = 0;
    for (const SoundRecipe& r : kMusicRecipes) music.push_back(BuiltIn(r, at++));
    for (const SoundRecipe& r : kEffectRecipes) effects.push_back(BuiltIn(r, at++));
    return SoundBank(std::move(music), std::move(effects));
  }();
  return bank;
}

std::unique_ptr<SoundBank> SoundBank::Synthesize() {
  // Each sound has its own noise generator, so making them side by side changes nothing.
  auto start = [](const SoundRecipe& r) { return std::async(std::launch::async, r.make); };
  std::vector<std::future<engine::AudioClip>> music, effects;
  for (const SoundRecipe& r : kMusicRecipes) music.push_back(start(r));
  for (const SoundRecipe& r : kEffectRecipes) effects.push_back(start(r));
  std::vector<Clip> madeMusic, madeEffects;
  for (auto& m : music) madeMusic.push_back(std::make_shared<const engine::AudioClip>(m.get()));
  for (auto& e : effects) madeEffects.push_back(std::make_shared<const engine::AudioClip>(e.get()));
  return std::unique_ptr<SoundBank>(new SoundBank(std::move(madeMusic), std::move(madeEffects)));
}

int SoundBank::MusicCount() const { return static_cast<int>(music_.size()); }

SoundBank::Clip SoundBank::Music(int index) const {
  if (index < 0 || index >= MusicCount()) return nullptr;
  return music_[static_cast<std::size_t>(index)];
}

SoundBank::Clip SoundBank::Effect(std::string_view name) const {
  for (const Clip& clip : effects_)
    if (clip->name == name) return clip;
  return nullptr;
}

}  // namespace game
