// The headless runner's bank: the same sounds made by the synthesizer when first asked for, so
// the runner does not carry the game's built-in samples (it never plays them; a run only needs
// their lengths). Linked as an object, it stands in for sound_bank_built_in.cpp.
#include "assets/sound_bank.hpp"

namespace game {

const SoundBank& SoundBank::Get() {
  static const std::unique_ptr<SoundBank> bank = Synthesize();
  return *bank;
}

}  // namespace game
