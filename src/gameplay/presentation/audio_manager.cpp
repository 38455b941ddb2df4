#include "gameplay/presentation/audio_manager.hpp"

#include "assets/sound_bank.hpp"
#include "core/global_vars.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/presentation/mix_levels.hpp"

namespace game {

void AudioManager::Awake() {
  MusicSources.clear();
  for (int i = 0; i < NumMusicSources; ++i) {
    MusicSources.push_back(&gameObject().AddComponent<engine::AudioSource>());
    MusicSources.back()->volume = mix_levels::kMusic;
  }
  gameObject().world().DontDestroyOnLoad(gameObject());
  _instance = this;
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
  // On a real clock a track still being made starts once it is there, rather than holding the
  // frame (the menu's first look would wait for it). The headless runner waits, which costs
  // it no game time, so its runs stay the same for a seed.
  if (!Music->MusicReady(musicIndex) && engine::Engine::Current().platform().KeepsRealTime()) {
    Music->PrepareMusic(musicIndex);
    waitingIndex_ = musicIndex;
    waitingLoop_ = loop;
    waitingPaused_ = false;
  } else {
    Start(musicIndex, loop, false);
  }
  playingIndex_ = musicIndex;
  TraceMusic("play");
}

void AudioManager::Start(int musicIndex, bool loop, bool paused) {
  engine::AudioSource& first = *MusicSources[0];
  first.clip = Music->Music(musicIndex);  // waits only if the track was not made yet
  first.loop = loop;
  first.Play();
  if (paused) first.Pause();
}

void AudioManager::Update() {
  if (waitingIndex_ < 0 || !Music || !Music->MusicReady(waitingIndex_)) return;
  const int index = waitingIndex_;
  waitingIndex_ = -1;
  if (!MusicSources.empty() && MusicSources[0]) Start(index, waitingLoop_, waitingPaused_);
}

void AudioManager::StopMusic() {
  bool any = waitingIndex_ >= 0;
  waitingIndex_ = -1;
  for (auto* s : MusicSources)
    if (s && s->isPlaying()) {
      s->Stop();
      any = true;
    }
  if (any) TraceMusic("stop");
}

void AudioManager::PauseMusic() {
  bool any = waitingIndex_ >= 0 && !waitingPaused_;
  if (waitingIndex_ >= 0) waitingPaused_ = true;
  for (auto* s : MusicSources)
    if (s && s->isPlaying()) {
      s->Pause();
      any = true;
    }
  if (any) TraceMusic("pause");
}

void AudioManager::ResumeMusic() {
  // Players that were not paused are left as they are.
  bool any = waitingIndex_ >= 0 && waitingPaused_;
  waitingPaused_ = false;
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
  audioSource->PlayOneShot(*FX_Click);
  if (engine::Trace::Enabled()) {
    engine::Trace::Fields f;
    f["clip"] = FX_Click->name;
    engine::Trace::Emit("sfx", f);
  }
}

}  // namespace game
