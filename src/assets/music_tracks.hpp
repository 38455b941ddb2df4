#pragma once
#include "engine/audio/audio_clip.hpp"

// The three background loops, one per difficulty. Each call synthesizes its track from scratch.
namespace game::music {

engine::AudioClip Easy();     // "Music_Easy": relaxed, 104 BPM, F major
engine::AudioClip Extreme();  // "Music_Extreme": driving, 156 BPM, B minor
engine::AudioClip Normal();   // "Music_Normal": bouncy, 128 BPM, C major

}  // namespace game::music
