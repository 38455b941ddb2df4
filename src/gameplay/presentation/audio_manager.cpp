#include "gameplay/presentation/audio_manager.hpp"

#include "assets/sound_bank.hpp"
#include "core/global_vars.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/trace.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/presentation/mix_levels.hpp"

namespace game {

void AudioManager::Awake() {
  MusicSources.clear();
  for (int i = 0; i < NumMusicSources; ++i) {
    MusicSources.push_back(&gameObject().AddComponent<engine::AudioSource>());
    MusicSources.back()->volume = mix_levels::Music();
  }
  gameObject().world().DontDestroyOnLoad(gameObject());
  _instance = this;
}

void AudioManager::Update() {
  // A volume changed in the settings: the music playing now follows at once.
  if (PlayerPreferences::Revision() == heardRevision_) return;
  heardRevision_ = PlayerPreferences::Revision();
  for (auto* s : MusicSources)
    if (s) s->SetVolume(mix_levels::Music());
}

void AudioManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void AudioManager::TraceMusic(const char* op) const {
  if (!engine::Trace::Enabled()) return;
  engine::Trace::Fields f;
  f["op"] = op;
  f["index"] = playingIndex_;
  engine::Trace::Emit("music", f);
}

int AudioManager::MusicCount() const { return Music ? Music->MusicCount() : 0; }

void AudioManager::PlayMusic(int musicIndex, bool loop) {
  const GlobalVars* g = GlobalVars::Instance();
  if (musicIndex < 0 || (g && !g->musicOn) || musicIndex >= MusicCount()) return;
  StopMusic();
  if (MusicSources.empty() || !MusicSources[0]) return;
  engine::AudioSource& first = *MusicSources[0];
  first.clip = Music->Music(musicIndex);
  first.volume = mix_levels::Music();
  first.loop = loop;
  first.Play();
  playingIndex_ = musicIndex;
  TraceMusic("play");
}

void AudioManager::StopMusic() {
  bool any = false;
  for (auto* s : MusicSources)
    if (s && s->isPlaying()) {
      s->Stop();
      any = true;
    }
  if (any) TraceMusic("stop");
}

void AudioManager::PauseMusic() {
  bool any = false;
  for (auto* s : MusicSources)
    if (s && s->isPlaying()) {
      s->Pause();
      any = true;
    }
  if (any) TraceMusic("pause");
}

void AudioManager::ResumeMusic() {
  // Players that were not paused are left as they are.
  bool any = false;
  for (auto* s : MusicSources)
    if (s && s->isPaused()) {
      s->UnPause();
      any = true;
    }
  if (any) TraceMusic("resume");
}

void AudioManager::PlaySoundFX_Click() {
  const GlobalVars* g = GlobalVars::Instance();
  if ((g && !g->soundsOn) || !FX_Click || !audioSource) return;
  audioSource->volume = mix_levels::Effects();
  audioSource->PlayOneShot(*FX_Click);
  if (engine::Trace::Enabled()) {
    engine::Trace::Fields f;
    f["clip"] = FX_Click->name;
    engine::Trace::Emit("sfx", f);
  }
}

}  // namespace game
