// The web page's bank: every sound made by the game's synthesizer when first asked for (the page
// asks as it starts, on a worker), instead of the built-in samples, which are most of the
// desktop program and would be most of the page's download. It stands in for
// sound_bank_built_in.cpp in the web build.
#include "assets/sound_bank.hpp"

namespace game {

const SoundBank& SoundBank::Get() {
  static const std::unique_ptr<SoundBank> bank = Synthesize();
  return *bank;
}

}  // namespace game
