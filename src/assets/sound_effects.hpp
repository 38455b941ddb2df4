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

}  // namespace game::effects
