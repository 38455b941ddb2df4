/*
 * Fills a table of SDL_mixer function pointers and hands out one shared pointer to it. Get relies
 * on Load, which opens the platform's shared library and looks up each name through Find; under
 * Emscripten, Load takes the addresses of the linked-in functions instead. Get can return null, so
 * a caller has to check the result before calling through it.
 */
#include "engine/platform/sdl/mixer_library.hpp"

#include <SDL.h>

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__)
#elif defined(_WIN32)
constexpr const char* kLibraryName = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.0.dylib";
#elif defined(__ANDROID__)
constexpr const char* kLibraryName = "libSDL2_mixer.so";
#else
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";
#endif

// Function is deduced from the table field passed in, so the address takes on that field's
// signature unchecked: name and field must belong together.
template <typename Function>
bool Find(void* library, const char* name, Function& to) {
  to = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  return to != nullptr;
}

#if defined(__EMSCRIPTEN__)
// A page loads no libraries: SDL_mixer is linked in, and the table points at it.
const MixerLibrary* Load() {
  // Filled by position, so the order must match the struct's fields. Pause and Resume share a
  // signature, and swapping them would still compile.
  static const MixerLibrary mixer{
      &::Mix_OpenAudio,       &::Mix_CloseAudio,     &::Mix_QuerySpec,       &::Mix_AllocateChannels,
      &::Mix_ReserveChannels, &::Mix_GroupChannels,  &::Mix_GroupAvailable,  &::Mix_GroupOldest,
      &::Mix_SetPostMix,      &::Mix_QuickLoad_RAW,  &::Mix_FreeChunk,       &::Mix_PlayChannelTimed,
      &::Mix_HaltChannel,     &::Mix_Pause,          &::Mix_Resume,          &::Mix_Playing,
      &::Mix_Volume,          &::Mix_RegisterEffect, &::Mix_UnregisterEffect};
  return &mixer;
}
#else
const MixerLibrary* Load() {
  static MixerLibrary mixer;
  void* library = SDL_LoadObject(kLibraryName);
  if (!library) return nullptr;
  // The chain stops at the first name not found and leaves the later fields null, so a partly
  // filled table is never returned.
  const bool complete =
      Find(library, "Mix_OpenAudio", mixer.OpenAudio) && Find(library, "Mix_CloseAudio", mixer.CloseAudio) &&
      Find(library, "Mix_QuerySpec", mixer.QuerySpec) &&
      Find(library, "Mix_AllocateChannels", mixer.AllocateChannels) &&
      Find(library, "Mix_ReserveChannels", mixer.ReserveChannels) &&
      Find(library, "Mix_GroupChannels", mixer.GroupChannels) &&
      Find(library, "Mix_GroupAvailable", mixer.GroupAvailable) &&
      Find(library, "Mix_GroupOldest", mixer.GroupOldest) && Find(library, "Mix_SetPostMix", mixer.SetPostMix) &&
      Find(library, "Mix_QuickLoad_RAW", mixer.QuickLoadRaw) && Find(library, "Mix_FreeChunk", mixer.FreeChunk) &&
      Find(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed) &&
      Find(library, "Mix_HaltChannel", mixer.HaltChannel) && Find(library, "Mix_Pause", mixer.Pause) &&
      Find(library, "Mix_Resume", mixer.Resume) && Find(library, "Mix_Playing", mixer.Playing) &&
      Find(library, "Mix_Volume", mixer.Volume) && Find(library, "Mix_RegisterEffect", mixer.RegisterEffect) &&
      Find(library, "Mix_UnregisterEffect", mixer.UnregisterEffect);
  if (!complete) {
    SDL_UnloadObject(library);
    return nullptr;
  }
  return &mixer;  // the library stays loaded: its functions are in use until the process ends
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  // Initialised once, even when threads race here. A null is kept too, so a failed load is not
  // tried again.
  static const MixerLibrary* const loaded = Load();
  return loaded;
}

}  // namespace engine
