/*
 * Lists the sounds as two constant tables that pair a name with the function that synthesizes it.
 * The banks walk the music table and then the effects, counting one running position across both,
 * so order matters as well as names.
 */
#pragma once
#include "assets/music_tracks.hpp"
#include "assets/sound_effects.hpp"

namespace game {

// Every sound of the game and the code that makes it, in the bank's order: the music by
// difficulty value (0 Easy, 1 Extreme, 2 Normal), then the effects.
struct SoundRecipe {
  // Should equal the name the function gives its clip, because SoundBank::Effect compares the
  // clip's own name.
  const char* name;
  // Takes no arguments, which is why the chime steps come in through the DoorOkUp template.
  engine::AudioClip (*make)();
};

// The position here is the index given to SoundBank::Music.
inline constexpr SoundRecipe kMusicRecipes[] = {
    {"Music_Easy", &music::Easy}, {"Music_Extreme", &music::Extreme}, {"Music_Normal", &music::Normal}};

// Inserting an entry shifts the running position of all those after it.
inline constexpr SoundRecipe kEffectRecipes[] = {{"FX_Start", &effects::Start},
                                                 {"FX_DoorOK", &effects::DoorOk},
                                                 {"FX_DoorMiss", &effects::DoorMiss},
                                                 {"FX_Reward", &effects::Reward},
                                                 {"FX_NewCharacter", &effects::NewCharacter},
                                                 {"FX_Click", &effects::Click},
                                                 {"FX_Shape", &effects::Shape},
                                                 {"FX_DoorOK_1", &effects::DoorOkUp<1>},
                                                 {"FX_DoorOK_2", &effects::DoorOkUp<2>},
                                                 {"FX_DoorOK_3", &effects::DoorOkUp<3>},
                                                 {"FX_DoorOK_4", &effects::DoorOkUp<4>},
                                                 {"FX_DoorOK_5", &effects::DoorOkUp<5>},
                                                 {"FX_DoorOK_6", &effects::DoorOkUp<6>},
                                                 {"FX_DoorOK_7", &effects::DoorOkUp<7>},
                                                 {"FX_Results", &effects::Results}};

}  // namespace game
