#pragma once
#include "engine/audio/audio_clip.hpp"

// The one-shot effects. Each call synthesizes its clip from scratch.
namespace game::effects {

engine::AudioClip Start();         // "FX_Start": a rising whoosh and arpeggio as the run begins
engine::AudioClip DoorOk();        // "FX_DoorOK": a bright two-note chime for every gate passed
engine::AudioClip DoorMiss();      // "FX_DoorMiss": a falling buzz over a thud, the run is over
engine::AudioClip Reward();        // "FX_Reward": a sparkling arpeggio
engine::AudioClip NewCharacter();  // "FX_NewCharacter": a little brass fanfare
engine::AudioClip Click();         // "FX_Click": the interface tick
engine::AudioClip Shape();         // "FX_Shape": the soft tick of a shape change in a run
engine::AudioClip Results();       // "FX_Results": the results card's sting, a falling chime that settles

// The pass chime a number of semitones up (0 to kPassSteps - 1): "FX_DoorOK", "FX_DoorOK_1"
// ... "FX_DoorOK_7". A streak of passes climbs them; a fifth up is as high as it goes.
inline constexpr int kPassSteps = 8;
engine::AudioClip DoorOkStep(int semitones);
template <int N>
engine::AudioClip DoorOkUp() {
  return DoorOkStep(N);
}

}  // namespace game::effects
