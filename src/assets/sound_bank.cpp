/*
 * Makes a bank by running the recipes in parallel and serves its clips by index or by name. The
 * lists are filled in recipe order and are not changed here afterwards.
 */
#include "assets/sound_bank.hpp"

#include <future>

#include "assets/sound_recipes.hpp"

namespace game {

SoundBank::SoundBank(std::vector<Clip> music, std::vector<Clip> effects)
    : music_(std::move(music)), effects_(std::move(effects)) {}

// Synthesize can reach the private constructor as a member; std::make_unique could not, hence the
// plain new.
std::unique_ptr<SoundBank> SoundBank::Synthesize() {
  // Each sound has its own noise generator, so making them side by side changes nothing.
  auto start = [](const SoundRecipe& r) { return std::async(std::launch::async, r.make); };
  std::vector<std::future<engine::AudioClip>> music, effects;
  for (const SoundRecipe& r : kMusicRecipes) music.push_back(start(r));
  for (const SoundRecipe& r : kEffectRecipes) effects.push_back(start(r));
  std::vector<Clip> madeMusic, madeEffects;
  // get() waits for that sound and rethrows what its recipe threw. Collecting in start order, not
  // finishing order, keeps Music's indices right.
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
