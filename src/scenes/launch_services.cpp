#include "scenes/launch_services.hpp"

#include "assets/sound_bank.hpp"
#include "core/global_vars.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/event_system.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "gameplay/presentation/mix_levels.hpp"

namespace game {

void CreateLaunchServices(engine::World& world) {
  // The input focus and the pointer's way into the interface, for every scene.
  auto& events = world.CreateObject("EventSystem");
  events.AddComponent<engine::EventSystem>();
  world.DontDestroyOnLoad(events);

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
}

}  // namespace game
