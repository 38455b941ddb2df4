#include "engine/platform/sdl/sdl_audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/launch_timeline.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/sdl/mixer_library.hpp"
#include "engine/platform/sdl/sound_library_chatter.hpp"

namespace engine {
namespace {

constexpr int kOneShotChannels = 16;
constexpr int kFirstVoiceChannels = 16;
constexpr int kOneShotGroup = 1;
constexpr std::size_t kMaxChunks = 128;

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudioDevice::SdlAudioDevice() = default;

void SdlAudioDevice::StartLooking() {
#if defined(__EMSCRIPTEN__)
  // The browser's sound lives on the page's own thread: opened from another, SDL's web audio
  // fails. Opening it there is quick (no libraries to load).
  if (!takenOver_ && !found_.load(std::memory_order_acquire)) Find();
#else
  if (!finder_.joinable() && !takenOver_ && !found_.load(std::memory_order_acquire))
    finder_ = std::thread([this] { Find(); });
#endif
}

SdlAudioDevice::~SdlAudioDevice() {
  if (finder_.joinable()) finder_.join();
  if (deviceOpen_) {
    mixer_->SetPostMix(nullptr, nullptr);
    mixer_->HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) mixer_->FreeChunk(chunk.chunk);
    mixer_->CloseAudio();
  }
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Find() {
  Look();            // sets what the frame thread reads once found_ says so
  SDL_TLSCleanup();  // SDL's error text for this thread, which ends here
  found_.store(true, std::memory_order_release);
}

void SdlAudioDevice::Look() {
  mixer_ = MixerLibrary::Get();
  if (!mixer_) {
    Log::Warning(std::string("Sound is off: SDL_mixer cannot be loaded (") + SDL_GetError() + ")");
    return;
  }
  SoundLibraryChatter chatter;
  const bool opened = TryOpen();
  const std::string heldBack = chatter.Release();
  if (opened || Log::Verbose()) std::fputs(heldBack.c_str(), stderr);
  if (!opened) {
    // A machine without a sound card is no fault of the game's: it plays on, silent.
    Log::Notice(std::string("No sound device (") + SDL_GetError() + "); playing without sound");
    // Only this thread reads the audio driver hint, and only now.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen()) Log::Warning(std::string("Sound is off: ") + SDL_GetError());
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (deviceOpen_) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    mixer_->QuerySpec(&rate, &format, &channels);
    rate_ = rate;
    channels_ = channels;
    format_ = format;
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
    Log::Info("Sound: " + driver_ + " at " + std::to_string(rate_) + " Hz, " + std::to_string(channels_) + " channels");
  }
}

bool SdlAudioDevice::TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (mixer_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  subsystemStarted_ = true;
  deviceOpen_ = true;
  return true;
}

void SdlAudioDevice::Poll() {
  if (!takenOver_ && found_.load(std::memory_order_acquire)) TakeOver();
  if (open_) EndFades();
}

void SdlAudioDevice::EndFades() {
  double now = -1.0;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.ending == Ending::None && !v.fading) continue;
    if (now < 0) now = Now();
    const int voice = static_cast<int>(i);
    // Once the sound's thread has been through the whole fade (it may run behind the clock on a
    // busy machine); a second later regardless, should it have stopped calling.
    const Gain& g = *gains_[i];
    const bool heard = g.done.load(std::memory_order_acquire) == g.order || now >= v.fadeOverAt + 1.0;
    constexpr double kHeard = 0.05;
    if (v.ending != Ending::None && heard && now >= v.endsAt + kHeard) {
      if (v.ending == Ending::Stop) {
        mixer_->HaltChannel(voice);  // takes the effect off too
        v.fading = false;
      } else {
        mixer_->Pause(voice);
      }
      v.ending = Ending::None;
    }
    if (v.fading && v.ending == Ending::None && v.heading >= 1.0f && heard && now >= v.fadeOverAt + kHeard) {
      mixer_->UnregisterEffect(voice, &SdlAudioDevice::ApplyGain);
      v.fading = false;
    }
  }
}

void SdlAudioDevice::ApplyGain(int, void* stream, int bytes, void* data) {
  Gain& g = *static_cast<Gain*>(data);
  SdlAudioDevice& device = *g.device;
  // Never waits: an order being written now is taken up with the next buffer.
  if (device.gainLock_.try_lock()) {
    if (g.order != g.heard) {
      g.heard = g.order;
      if (g.from >= 0.0f) g.gain = g.from;
      g.rampTo = g.to;
      g.delayLeft = g.delayFrames;
      g.rampLength = g.rampFrames;
      g.rampAt = 0;
    }
    device.gainLock_.unlock();
  }
  const int channels = device.channels_;
  auto* samples = static_cast<std::int16_t*>(stream);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    if (g.delayLeft > 0) {
      --g.delayLeft;
    } else if (g.rampAt < g.rampLength) {
      if (g.rampAt == 0) g.rampFrom = g.gain;
      ++g.rampAt;
      g.gain = g.rampFrom +
               (g.rampTo - g.rampFrom) * FadeCurve(static_cast<float>(g.rampAt) / static_cast<float>(g.rampLength));
    } else {
      g.gain = g.rampTo;
    }
    std::int16_t* frame = samples + f * static_cast<std::size_t>(channels);
    for (int c = 0; c < channels; ++c) frame[c] = static_cast<std::int16_t>(static_cast<float>(frame[c]) * g.gain);
  }
  if (g.delayLeft == 0 && g.rampAt >= g.rampLength) g.done.store(g.heard, std::memory_order_release);
}

void SdlAudioDevice::Order(int voice, float from, float to, float seconds, float delaySeconds) {
  Voice* v = Get(voice);
  if (!v) return;
  seconds = std::max(seconds, 0.0f);
  delaySeconds = std::max(delaySeconds, 0.0f);
  v->heading = to;
  v->fadeOverAt = Now() + seconds + delaySeconds;
  if (!open_) return;
  Gain& g = *gains_[static_cast<std::size_t>(voice)];
  {
    std::lock_guard<std::mutex> lock(gainLock_);
    g.from = from;
    g.to = to;
    g.rampFrames = static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * rate_));
    g.delayFrames = static_cast<std::int64_t>(std::llround(static_cast<double>(delaySeconds) * rate_));
    ++g.order;
  }
  if (!v->fading && mixer_->RegisterEffect(voice, &SdlAudioDevice::ApplyGain, nullptr, &g) != 0) v->fading = true;
}

void SdlAudioDevice::WaitUntilReady() {
  if (takenOver_) return;
  StartLooking();
  if (finder_.joinable()) finder_.join();
  TakeOver();
}

void SdlAudioDevice::TakeOver() {
  if (finder_.joinable()) finder_.join();
  takenOver_ = true;
  LaunchTimeline::Mark("sound device");
  if (!deviceOpen_) return;
  open_ = true;
  ArrangeChannels(std::max(kFirstVoiceChannels, static_cast<int>(voices_.size())));
  if (format_ == AUDIO_S16SYS) {
    limiter_ = SoftLimiter(rate_);
    mixer_->SetPostMix(&SdlAudioDevice::LimitOutput, this);
  }
  // Music started before there was a device sounds from now on.
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.inUse || !v.playing || !v.loop || !v.clip) continue;
    const int voice = static_cast<int>(i);
    const bool paused = v.paused;
    Play(voice, *v.clip, true, v.volume);
    if (paused) Pause(voice);
  }
}

void SdlAudioDevice::LimitOutput(void* self, std::uint8_t* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  const auto frames =
      static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * static_cast<std::size_t>(device.channels_));
  device.limiter_.Process(reinterpret_cast<std::int16_t*>(stream), frames, device.channels_);
}

void SdlAudioDevice::ArrangeChannels(int voiceChannels) {
  // Voices own the first channels (reserved, so nothing else lands there); one-shots share
  // a group after them and steal the oldest when all are busy.
  voiceChannels_ = voiceChannels;
  mixer_->AllocateChannels(voiceChannels_ + kOneShotChannels);
  mixer_->ReserveChannels(voiceChannels_);
  mixer_->GroupChannels(0, voiceChannels_ - 1, -1);
  mixer_->GroupChannels(voiceChannels_, voiceChannels_ + kOneShotChannels - 1, kOneShotGroup);
}

double SdlAudioDevice::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlAudioDevice::Voice* SdlAudioDevice::Get(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[static_cast<std::size_t>(voice)].inUse)
    return nullptr;
  return &voices_[static_cast<std::size_t>(voice)];
}

const SdlAudioDevice::Voice* SdlAudioDevice::Get(int voice) const {
  return const_cast<SdlAudioDevice*>(this)->Get(voice);
}

int SdlAudioDevice::CreateVoice() {
  Poll();
  std::size_t index = 0;
  while (index < voices_.size() && voices_[index].inUse) ++index;
  if (index == voices_.size()) {
    voices_.emplace_back();
    gains_.push_back(std::make_unique<Gain>());
    gains_.back()->device = this;
  }
  voices_[index] = Voice{};
  voices_[index].inUse = true;
  const int voice = static_cast<int>(index);
  if (open_ && voice >= voiceChannels_) ArrangeChannels(voiceChannels_ * 2);
  return voice;
}

void SdlAudioDevice::ReleaseVoice(int voice) {
  Voice* v = Get(voice);
  if (!v) return;
  if (open_) mixer_->HaltChannel(voice);  // takes its gain effect off too
  *v = Voice{};
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
  const std::span<const std::int16_t> pcm = clip.Pcm();
  auto it = chunks_.find(&clip);
  if (it != chunks_.end()) {
    if (it->second.samples == pcm.data() && it->second.count == pcm.size()) {
      it->second.lastUsed = ++uses_;
      return it->second.chunk;
    }
    // Another clip at the same address, or this one refilled: its old chunk is stale.
    mixer_->FreeChunk(it->second.chunk);  // halts the channels still playing it
    chunks_.erase(it);
  }
  if (pcm.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
  if (chunks_.size() >= kMaxChunks) {
    auto oldest = std::min_element(chunks_.begin(), chunks_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    mixer_->FreeChunk(oldest->second.chunk);
    chunks_.erase(oldest);
  }

  Chunk entry;
  entry.samples = pcm.data();
  entry.count = pcm.size();
  entry.lastUsed = ++uses_;
  const auto bytes = static_cast<Uint32>(pcm.size() * sizeof(std::int16_t));
  if (clip.sampleRate == rate_ && clip.channels == channels_ && format_ == AUDIO_S16SYS) {
    // The mixer only reads the buffer; it stays the clip's.
    entry.chunk = mixer_->QuickLoadRaw(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm.data())), bytes);
  } else {
    // Converted once per clip, into a buffer this cache owns.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format_,
                          static_cast<Uint8>(channels_), rate_) < 0) {
      Log::Warning("Sound clip " + clip.name + " cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    entry.converted.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(entry.converted.data(), pcm.data(), bytes);
    cvt.buf = entry.converted.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
      Log::Warning("Sound clip " + clip.name + " cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    entry.converted.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    entry.chunk = mixer_->QuickLoadRaw(entry.converted.data(), static_cast<Uint32>(entry.converted.size()));
  }
  if (!entry.chunk) {
    Log::Warning("Sound clip " + clip.name + " cannot be loaded: " + SDL_GetError());
    return nullptr;
  }
  // The vector's buffer does not move when the entry is moved into the map.
  return chunks_.emplace(&clip, std::move(entry)).first->second.chunk;
}

void SdlAudioDevice::Play(int voice, const AudioClip& clip, bool loop, float volume) {
  Start(voice, clip, loop, volume, 0.0f, 0.0f);
}

void SdlAudioDevice::PlayFadingIn(int voice, const AudioClip& clip, bool loop, float volume, float seconds,
                                  float delaySeconds) {
  Start(voice, clip, loop, volume, seconds, delaySeconds);
}

void SdlAudioDevice::Start(int voice, const AudioClip& clip, bool loop, float volume, float fadeSeconds,
                           float delaySeconds) {
  Poll();
  Voice* v = Get(voice);
  if (!v) return;
  v->ending = Ending::None;
  v->heading = 1.0f;
  v->clip = &clip;
  v->volume = volume;
  v->playing = true;
  v->paused = false;
  v->loop = loop;
  v->startedAt = Now();
  v->length = clip.Seconds();
  if (!open_) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) {
    v->playing = false;
    return;
  }
  // Starting a channel takes its effects off.
  v->fading = false;
  const bool fades = fadeSeconds > 0.0f || delaySeconds > 0.0f;
  // Silent until the fade's effect is on, so not a buffer of it is heard at full volume.
  mixer_->Volume(voice, fades ? 0 : MixVolume(volume));
  if (mixer_->PlayChannelTimed(voice, chunk, loop ? -1 : 0, -1) < 0) {
    v->playing = false;
    return;
  }
  if (!fades) return;
  Order(voice, 0.0f, 1.0f, fadeSeconds, delaySeconds);
  mixer_->Volume(voice, MixVolume(volume));
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
  Voice* v = Get(voice);
  if (!v) return;
  v->volume = volume;
  if (open_) mixer_->Volume(voice, MixVolume(volume));
}

void SdlAudioDevice::Stop(int voice) {
  Voice* v = Get(voice);
  if (!v) return;
  v->playing = v->paused = false;
  v->ending = Ending::None;
  v->fading = false;
  if (open_) mixer_->HaltChannel(voice);
}

void SdlAudioDevice::FadeOutAndStop(int voice, float seconds) {
  Voice* v = Get(voice);
  if (!v) return;
  if (!IsPlaying(voice) || v->paused || seconds <= 0.0f) {
    Stop(voice);
    return;
  }
  v->playing = false;
  Order(voice, -1.0f, 0.0f, seconds, 0.0f);
  v->ending = Ending::Stop;
  v->endsAt = v->fadeOverAt;
  if (open_ && !v->fading) Stop(voice);  // no effect to fade with
}

void SdlAudioDevice::Pause(int voice) {
  Voice* v = Get(voice);
  if (!v || !IsPlaying(voice) || v->paused) return;
  v->paused = true;
  v->pausedAt = Now();
  v->ending = Ending::None;
  if (open_) mixer_->Pause(voice);
}

void SdlAudioDevice::FadeOutAndPause(int voice, float seconds) {
  Voice* v = Get(voice);
  if (!v || !IsPlaying(voice) || v->paused) return;
  if (seconds <= 0.0f) {
    Pause(voice);
    return;
  }
  v->paused = true;
  v->pausedAt = Now();
  Order(voice, -1.0f, 0.0f, seconds, 0.0f);
  v->ending = Ending::Pause;
  v->endsAt = v->fadeOverAt;
  if (open_ && !v->fading) Pause(voice);
}

void SdlAudioDevice::Resume(int voice) { ResumeFadingIn(voice, 0.0f); }

void SdlAudioDevice::ResumeFadingIn(int voice, float seconds) {
  Voice* v = Get(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  v->startedAt += Now() - v->pausedAt;
  v->ending = Ending::None;  // a fade still on its way down turns round
  if (!open_) return;
  mixer_->Resume(voice);
  if (v->fading || seconds > 0.0f) Order(voice, -1.0f, 1.0f, seconds, 0.0f);
}

bool SdlAudioDevice::IsPlaying(int voice) const {
  const Voice* v = Get(voice);
  if (!v || !v->playing) return false;
  if (open_) return mixer_->Playing(voice) != 0 || v->paused;
  // Silent: the clip plays for as long as it lasts.
  if (v->paused || v->loop) return true;
  return Now() - v->startedAt < v->length;
}

void SdlAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  Poll();
  if (!open_) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  int channel = mixer_->GroupAvailable(kOneShotGroup);
  if (channel < 0) channel = mixer_->GroupOldest(kOneShotGroup);
  if (channel < 0) return;
  mixer_->Volume(channel, MixVolume(volume));
  mixer_->PlayChannelTimed(channel, chunk, 0, -1);
}

}  // namespace engine
