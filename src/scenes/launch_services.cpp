#include "scenes/launch_services.hpp"

#include "assets/sound_bank.hpp"
#include "core/global_vars.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "gameplay/presentation/mix_levels.hpp"

namespace game {

void CreateLaunchServices(engine::World& world) {
  // The input focus and the pointer's way into the interface, for every scene.
  auto& events = world.CreateObject("EventSystem");
  auto& focus = events.AddComponent<engine::EventSystem>();
  world.DontDestroyOnLoad(events);
  // Every press of a menu button clicks (after its handler, so that turning the sound off is
  // silent; a handler that clicks itself is heard once).
  focus.onClicked.Add([](engine::Button& pressed) {
    if (pressed.silentPress) return;
    const GlobalVars* g = GlobalVars::Instance();
    if (g && !g->soundsOn) return;
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundFX_Click();
  });

  // Music and the click sound, for the whole launch (the manager keeps its own object).
  engine::World::Batch batch(world);
  auto& audioObject = world.CreateObject("AudioManager");
  auto& click = audioObject.AddComponent<engine::AudioSource>();
  auto& audio = audioObject.AddComponent<AudioManager>();
  const SoundBank& sounds = SoundBank::Get();
  audio.Music = &sounds;
  audio.audioSource = &click;
  click.volume = mix_levels::kEffects;
  audio.FX_Click = sounds.Effect("FX_Click");
  audio.FX_Results = sounds.Effect("FX_Results");
}

}  // namespace game
