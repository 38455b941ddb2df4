#pragma once
#include "assets/music_tracks.hpp"
#include "assets/sound_effects.hpp"

namespace game {

// Every sound of the game and the code that makes it, in the bank's order: the music by
// difficulty value (0 Easy, 1 Extreme, 2 Normal), then the effects.
struct SoundRecipe {
  const char* name;
  engine::AudioClip (*make)();
};

inline constexpr SoundRecipe kMusicRecipes[] = {
    {"Music_Easy", &music::Easy}, {"Music_Extreme", &music::Extreme}, {"Music_Normal", &music::Normal}};

inline constexpr SoundRecipe kEffectRecipes[] = {{"FX_Start", &effects::Start},
                                                 {"FX_DoorOK", &effects::DoorOk},
                                                 {"FX_DoorMiss", &effects::DoorMiss},
                                                 {"FX_Reward", &effects::Reward},
                                                 {"FX_NewCharacter", &effects::NewCharacter},
                                                 {"FX_Click", &effects::Click}};

}  // namespace game
