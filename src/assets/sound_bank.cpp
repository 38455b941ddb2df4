#include "assets/sound_bank.hpp"

#include <functional>
#include <future>

#include "assets/music_tracks.hpp"
#include "assets/sound_effects.hpp"

namespace game {

const SoundBank& SoundBank::Get() {
  static const SoundBank bank = Synthesize();
  return bank;
}

SoundBank SoundBank::Synthesize() {
  // In the order of the difficulty values, then the effects. Each clip has its own generator,
  // so building them side by side gives the same samples as building them one after another.
  using Maker = engine::AudioClip (*)();
  constexpr Maker kMusic[] = {&music::Easy, &music::Extreme, &music::Normal};
  constexpr Maker kEffects[] = {&effects::Start,  &effects::DoorOk,       &effects::DoorMiss,
                                &effects::Reward, &effects::NewCharacter, &effects::Click};
  auto launch = [](Maker make) { return std::async(std::launch::async, make); };
  std::vector<std::future<engine::AudioClip>> music, fx;
  for (Maker m : kMusic) music.push_back(launch(m));
  for (Maker m : kEffects) fx.push_back(launch(m));

  SoundBank bank;
  for (auto& f : music) bank.music_.push_back(std::make_shared<const engine::AudioClip>(f.get()));
  for (auto& f : fx) bank.effects_.push_back(std::make_shared<const engine::AudioClip>(f.get()));
  return bank;
}

std::shared_ptr<const engine::AudioClip> SoundBank::Music(int index) const {
  if (index < 0 || index >= MusicCount()) return nullptr;
  return music_[static_cast<size_t>(index)];
}

std::shared_ptr<const engine::AudioClip> SoundBank::Effect(std::string_view name) const {
  for (const auto& clip : effects_) {
    if (clip->name == name) return clip;
  }
  return nullptr;
}

}  // namespace game
