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
  if (index == voices_.size()) voices_.emplace_back();
  voices_[index] = Voice{};
  voices_[index].inUse = true;
  const int voice = static_cast<int>(index);
  if (open_ && voice >= voiceChannels_) ArrangeChannels(voiceChannels_ * 2);
  return voice;
}

void SdlAudioDevice::ReleaseVoice(int voice) {
  Voice* v = Get(voice);
  if (!v) return;
  if (open_) mixer_->HaltChannel(voice);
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
  Poll();
  Voice* v = Get(voice);
  if (!v) return;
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
  mixer_->Volume(voice, MixVolume(volume));
  if (mixer_->PlayChannelTimed(voice, chunk, loop ? -1 : 0, -1) < 0) v->playing = false;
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
  if (open_) mixer_->HaltChannel(voice);
}

void SdlAudioDevice::Pause(int voice) {
  Voice* v = Get(voice);
  if (!v || !IsPlaying(voice) || v->paused) return;
  v->paused = true;
  v->pausedAt = Now();
  if (open_) mixer_->Pause(voice);
}

void SdlAudioDevice::Resume(int voice) {
  Voice* v = Get(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  v->startedAt += Now() - v->pausedAt;
  if (open_) mixer_->Resume(voice);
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
