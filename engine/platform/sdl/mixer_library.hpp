#pragma once
#include <SDL_mixer.h>

namespace engine {

// SDL_mixer, loaded when sound starts rather than with the program: it and the decoders it
// brings along (tracker, MIDI, MP3, FLAC, Opus...) cost milliseconds to load and initialise,
// and none of that needs to stand between the launch and the first frame. The game only mixes
// its own raw clips, so a few entry points are all it asks for.
struct MixerLibrary {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&::Mix_GroupChannels) GroupChannels = nullptr;
  decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
  decltype(&::Mix_GroupOldest) GroupOldest = nullptr;
  decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
  decltype(&::Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
  decltype(&::Mix_UnregisterEffect) UnregisterEffect = nullptr;

  // The library, loaded on the first call from any thread and kept for the process's life;
  // nullptr when it is missing or lacks an entry point (SDL_GetError says which).
  static const MixerLibrary* Get();
};

}  // namespace engine
