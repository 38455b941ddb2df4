#include "scenes/loading_scene.hpp"

#include "assets/sound_bank.hpp"
#include "core/global_vars.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "startup/boot_controller.hpp"

namespace game {

void BuildLoadingScene(engine::World& world) {
  // Objects that live for the whole launch (each makes itself persistent when created).
  auto& state = world.CreateObject("GlobalVars");
  state.AddComponent<GlobalVars>();

  // Music and the click sound, for the whole launch (this scene is loaded once).
  {
    engine::World::Batch batch(world);
    auto& audioObject = world.CreateObject("AudioManager");
    auto& click = audioObject.AddComponent<engine::AudioSource>();
    auto& audio = audioObject.AddComponent<AudioManager>();
    const SoundBank& sounds = SoundBank::Get();
    for (int i = 0; i < sounds.MusicCount(); ++i) audio.Music.push_back(sounds.Music(i));
    audio.audioSource = &click;
    audio.FX_Click = sounds.Effect("FX_Click");
  }

  auto& boot = world.CreateObject("Boot");
  boot.AddComponent<BootController>();
}

}  // namespace game
