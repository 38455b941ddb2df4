/*
 * Plays music on a small set of sources and one-shot effects on a separate one, at volumes taken
 * from the player's settings. PlayMusic fades out what plays, moves the source due to be quiet
 * earliest to the front and starts the track there. For that choice FadeOutAll stamps quietAt_,
 * which runs parallel to MusicSources. A sting sets holdUntil_ through HoldMusicFor, and the next
 * track to start uses it up.
 */
#include "gameplay/presentation/audio_manager.hpp"

#include <algorithm>
#include <utility>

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
    MusicSources.back()->volume = mix_levels::Music();
  }
  // A stamp of -1 is earlier than the end of any fade, so a source that never faded out is chosen
  // before one that did.
  quietAt_.assign(MusicSources.size(), -1.0);
  gameObject().world().DontDestroyOnLoad(gameObject());
  _instance = this;
}

double AudioManager::Now() { return engine::Engine::Current().time().unscaledTime; }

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
  bool heard = false;
  // Read before FadeOutAll touches the sources: it decides below between a crossfade and the
  // slower rise from silence.
  for (auto* s : MusicSources) heard = heard || (s && s->isPlaying());
  if (FadeOutAll(kCrossfade)) TraceMusic("stop");
  if (MusicSources.empty() || !MusicSources[0]) return;
  // The new track goes to the player that has been quiet longest (the other one may still be
  // fading the last track out), and that player becomes the first.
  std::size_t quiet = 0;
  // The strict comparison keeps the front source on a tie, as for the first track, when every
  // stamp is -1. If that track is replaced at 10 s, its stamp becomes 10.8, the other source's -1
  // wins and the two swap places.
  for (std::size_t i = 1; i < MusicSources.size(); ++i)
    if (MusicSources[i] && quietAt_[i] < quietAt_[quiet]) quiet = i;
  std::swap(MusicSources[0], MusicSources[quiet]);
  // The stamps move with their sources, or the next choice would compare the wrong times.
  std::swap(quietAt_[0], quietAt_[quiet]);
  engine::AudioSource& first = *MusicSources[0];
  first.Stop();  // what is left of its fade if both players were busy, or a paused track
  first.clip = Music->Music(musicIndex);
  first.volume = mix_levels::Music();
  first.loop = loop;
  // A hold still running delays the rise, and clearing it makes it serve one track only. With 0.8
  // s left, the 1.5 s rise is asked to wait 0.8 s, even if another track was heard.
  const double wait = holdUntil_ - Now();
  holdUntil_ = -1.0;
  if (wait > 0.0)
    first.PlayFadingIn(kRiseFromSilence, static_cast<float>(wait));
  else
    first.PlayFadingIn(heard ? kCrossfade : kRiseFromSilence);
  playingIndex_ = musicIndex;
  TraceMusic("play");
}

bool AudioManager::FadeOutAll(float seconds) {
  bool any = false;
  for (std::size_t i = 0; i < MusicSources.size(); ++i) {
    engine::AudioSource* s = MusicSources[i];
    if (!s) continue;
    if (s->isPlaying()) {
      s->StopFadingOut(seconds);
      // The stamp is the end of the fade, so it lies ahead of the present while the source is
      // still audible.
      quietAt_[i] = Now() + seconds;
      any = true;
    }
  }
  return any;
}

void AudioManager::StopMusic() {
  if (FadeOutAll(kStopFade)) TraceMusic("stop");
}

void AudioManager::PauseMusic() {
  bool any = false;
  for (auto* s : MusicSources)
    if (s && s->isPlaying()) {
      s->PauseFadingOut(kPauseFade);
      any = true;
    }
  if (any) TraceMusic("pause");
}

void AudioManager::ResumeMusic() {
  // Players that were not paused are left as they are.
  bool any = false;
  for (auto* s : MusicSources)
    if (s && s->isPaused()) {
      s->UnPauseFadingIn(kResumeFade);
      any = true;
    }
  if (any) TraceMusic("resume");
}

// The later end wins, so a short hold can't cut a longer one.
void AudioManager::HoldMusicFor(double seconds) { holdUntil_ = std::max(holdUntil_, Now() + seconds); }

void AudioManager::PlaySoundFX_Results() {
  const GlobalVars* g = GlobalVars::Instance();
  if ((g && !g->soundsOn) || !FX_Results || !audioSource) return;
  audioSource->volume = mix_levels::Effects();
  audioSource->PlayOneShot(*FX_Results);
  // A 2 s sting holds the music back for 1.1 s.
  HoldMusicFor(FX_Results->Seconds() * kStingHeard);
  if (engine::Trace::Enabled()) {
    engine::Trace::Fields f;
    f["clip"] = FX_Results->name;
    engine::Trace::Emit("sfx", f);
  }
}

void AudioManager::PlaySoundFX_Click() {
  const GlobalVars* g = GlobalVars::Instance();
  if ((g && !g->soundsOn) || !FX_Click || !audioSource) return;
  // One click a frame: a press whose handler clicks too is heard once.
  const int frame = engine::Engine::Current().time().frameCount;
  if (frame == lastClickFrame_) return;
  lastClickFrame_ = frame;
  audioSource->volume = mix_levels::Effects();
  audioSource->PlayOneShot(*FX_Click);
  if (engine::Trace::Enabled()) {
    engine::Trace::Fields f;
    f["clip"] = FX_Click->name;
    engine::Trace::Emit("sfx", f);
  }
}

}  // namespace game
