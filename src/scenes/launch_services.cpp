#include "scenes/launch_services.hpp"

#include "assets/sound_bank.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/event_system.hpp"
#include "gameplay/presentation/audio_manager.hpp"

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
  for (int i = 0; i < sounds.MusicCount(); ++i) audio.Music.push_back(sounds.Music(i));
  audio.audioSource = &click;
  audio.FX_Click = sounds.Effect("FX_Click");
}

}  // namespace game
