#include "engine/platform/sdl/sdl_audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/audio/played_pages.hpp"
#include "engine/core/launch_timeline.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/sdl/sound_library_chatter.hpp"

namespace engine {
namespace {

constexpr std::size_t kMaxConverted = 128;
constexpr Uint16 kBufferFrames = 1024;
// Music, not effects: clips this long give their pages back as they play...
constexpr std::size_t kLongClipSamples = 4 * SdlAudioDevice::kRate * SoundMixer::kChannels;
// ...those a second behind the play position, looked at twice a second.
constexpr std::size_t kKeptSamples = SdlAudioDevice::kRate * SoundMixer::kChannels;
constexpr double kPageCheckSeconds = 0.5;

}  // namespace

SdlAudioDevice::SdlAudioDevice() = default;

void SdlAudioDevice::StartLooking() {
#if defined(__EMSCRIPTEN__)
  // The browser's sound lives on the page's own thread: opened from another, SDL's web audio
  // fails. Opening it there is quick.
  if (!takenOver_ && !found_.load(std::memory_order_acquire)) Find();
#else
  if (!finder_.joinable() && !takenOver_ && !found_.load(std::memory_order_acquire))
    finder_ = std::thread([this] { Find(); });
#endif
}

SdlAudioDevice::~SdlAudioDevice() {
  if (finder_.joinable()) finder_.join();
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // the callback has returned for good
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Find() {
  Look();            // sets what the frame thread reads once found_ says so
  SDL_TLSCleanup();  // SDL's error text for this thread, which ends here
  found_.store(true, std::memory_order_release);
}

void SdlAudioDevice::Look() {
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
}

bool SdlAudioDevice::TryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = SoundMixer::kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: the callback always mixes 16-bit stereo at the mixer's rate, and SDL
  // converts where the device differs (so no clip is ever copied to another rate).
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = id;
  subsystemStarted_ = true;
  if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
  Log::Info("Sound: " + driver_ + " at " + std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) +
            " channels");
  SDL_PauseAudioDevice(id, 0);  // the mixer is silent until the frame thread takes it over
  return true;
}

void SdlAudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * SoundMixer::kChannels);
  device.mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SdlAudioDevice::Poll() {
  if (!takenOver_ && found_.load(std::memory_order_acquire)) TakeOver();
  if (open_) ReleasePlayedPages();
}

void SdlAudioDevice::ReleasePlayedPages() {
  const double now = Now();
  if (now < nextPageCheck_) return;
  nextPageCheck_ = now + kPageCheckSeconds;
  const std::size_t count = std::min(voices_.size(), static_cast<std::size_t>(SoundMixer::kVoices));
  std::array<std::size_t, SoundMixer::kVoices> position{};
  std::array<bool, SoundMixer::kVoices> holds{};
  {
    Locked lock(*this);
    for (std::size_t i = 0; i < count; ++i) {
      holds[i] = mixer_.Holds(static_cast<int>(i));
      position[i] = mixer_.Position(static_cast<int>(i)) * SoundMixer::kChannels;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    Voice& v = voices_[i];
    // What the mixer reads in place from the program's samples, if it is long.
    std::span<const std::int16_t> playing;
    if (v.inUse && v.clip && holds[i] && v.clip->samples.empty() && v.clip->builtIn.size() >= kLongClipSamples &&
        v.clip->sampleRate == kRate && v.clip->channels == SoundMixer::kChannels)
      playing = v.clip->builtIn;
    if (v.pages.data() != playing.data() || v.pages.size() != playing.size()) {
      // Stopped or changed: all of what it played goes (and what was read ahead).
      PlayedPages::Release(v.pages, 0, v.pages.size());
      v.pages = playing;
      v.releasedTo = 0;
    }
    if (v.pages.empty()) continue;
    const std::size_t upTo = position[i] > kKeptSamples ? position[i] - kKeptSamples : 0;
    if (upTo < v.releasedTo) {  // round the loop again: the end of the last pass goes
      PlayedPages::Release(v.pages, v.releasedTo, v.pages.size());
      v.releasedTo = 0;
    }
    if (upTo > v.releasedTo) {
      PlayedPages::Release(v.pages, v.releasedTo, upTo);
      v.releasedTo = upTo;
    }
  }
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
  if (device_ == 0) return;
  open_ = true;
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
  if (index >= SoundMixer::kVoices && !warnedVoices_) {
    warnedVoices_ = true;
    Log::Warning("More sound players than the mixer has voices (" + std::to_string(SoundMixer::kVoices) +
                 "): the rest are silent");
  }
  return static_cast<int>(index);
}

void SdlAudioDevice::ReleaseVoice(int voice) {
  Voice* v = Get(voice);
  if (!v) return;
  if (Mixed(voice)) {
    Locked lock(*this);
    mixer_.Stop(voice);
  }
  *v = Voice{};
}

std::span<const std::int16_t> SdlAudioDevice::FramesFor(const AudioClip& clip) {
  const std::span<const std::int16_t> pcm = clip.Pcm();
  if (pcm.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return {};
  if (clip.sampleRate == kRate && clip.channels == SoundMixer::kChannels) return pcm;  // read in place

  auto it = converted_.find(&clip);
  if (it != converted_.end()) {
    if (it->second.samples == pcm.data() && it->second.count == pcm.size()) {
      it->second.lastUsed = ++uses_;
      return it->second.frames;
    }
    // Another clip at the same address, or this one refilled: its old copy is stale.
    {
      Locked lock(*this);
      mixer_.StopReading(it->second.frames.data());
    }
    converted_.erase(it);
  }
  if (converted_.size() >= kMaxConverted) {
    auto oldest = std::min_element(converted_.begin(), converted_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    {
      Locked lock(*this);
      mixer_.StopReading(oldest->second.frames.data());
    }
    converted_.erase(oldest);
  }

  // Converted once per clip, into a buffer this cache owns.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, AUDIO_S16SYS,
                        SoundMixer::kChannels, kRate) < 0) {
    Log::Warning("Sound clip " + clip.name + " cannot be converted: " + SDL_GetError());
    return {};
  }
  const auto bytes = pcm.size() * sizeof(std::int16_t);
  Converted entry;
  entry.samples = pcm.data();
  entry.count = pcm.size();
  entry.lastUsed = ++uses_;
  entry.frames.resize((bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)) + 1) / sizeof(std::int16_t));
  std::memcpy(entry.frames.data(), pcm.data(), bytes);
  cvt.buf = reinterpret_cast<Uint8*>(entry.frames.data());
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning("Sound clip " + clip.name + " cannot be converted: " + SDL_GetError());
    return {};
  }
  entry.frames.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(std::int16_t));
  // The vector's buffer does not move when the entry is moved into the map.
  return converted_.emplace(&clip, std::move(entry)).first->second.frames;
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
  v->clip = &clip;
  v->volume = volume;
  v->playing = true;
  v->paused = false;
  v->loop = loop;
  v->startedAt = Now();
  v->length = clip.Seconds();
  if (!Mixed(voice)) return;
  const std::span<const std::int16_t> frames = FramesFor(clip);
  if (frames.empty()) {
    v->playing = false;
    Locked lock(*this);
    mixer_.Stop(voice);
    return;
  }
  Locked lock(*this);
  mixer_.Play(voice, frames, loop, volume);
  // From silence, so not a sample of it is heard at full volume.
  if (fadeSeconds > 0.0f || delaySeconds > 0.0f) mixer_.Fade(voice, 0.0f, 1.0f, fadeSeconds, delaySeconds);
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
  Voice* v = Get(voice);
  if (!v) return;
  v->volume = volume;
  if (!Mixed(voice)) return;
  Locked lock(*this);
  mixer_.SetVolume(voice, volume);
}

void SdlAudioDevice::Stop(int voice) {
  Voice* v = Get(voice);
  if (!v) return;
  v->playing = v->paused = false;
  if (!Mixed(voice)) return;
  Locked lock(*this);
  mixer_.Stop(voice);
}

void SdlAudioDevice::FadeOutAndStop(int voice, float seconds) {
  Voice* v = Get(voice);
  if (!v) return;
  if (!IsPlaying(voice) || v->paused || seconds <= 0.0f) {
    Stop(voice);
    return;
  }
  v->playing = false;
  if (!Mixed(voice)) return;
  Locked lock(*this);
  mixer_.Fade(voice, -1.0f, 0.0f, seconds, 0.0f, SoundMixer::Ending::Stop);
}

void SdlAudioDevice::Pause(int voice) {
  Voice* v = Get(voice);
  if (!v || !IsPlaying(voice) || v->paused) return;
  v->paused = true;
  v->pausedAt = Now();
  if (!Mixed(voice)) return;
  Locked lock(*this);
  mixer_.Pause(voice);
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
  if (!Mixed(voice)) return;
  Locked lock(*this);
  mixer_.Fade(voice, -1.0f, 0.0f, seconds, 0.0f, SoundMixer::Ending::Pause);
}

void SdlAudioDevice::Resume(int voice) { ResumeFadingIn(voice, 0.0f); }

void SdlAudioDevice::ResumeFadingIn(int voice, float seconds) {
  Voice* v = Get(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  v->startedAt += Now() - v->pausedAt;
  if (!Mixed(voice)) return;
  Locked lock(*this);
  // From where a fade left it (a fade still on its way down turns round); at once without one.
  mixer_.Resume(voice);
  mixer_.Fade(voice, -1.0f, 1.0f, seconds, 0.0f);
}

bool SdlAudioDevice::IsPlaying(int voice) const {
  const Voice* v = Get(voice);
  if (!v || !v->playing) return false;
  if (v->paused) return true;
  if (Mixed(voice)) return MixerHolds(voice);
  // Silent: the clip plays for as long as it lasts.
  if (v->loop) return true;
  return Now() - v->startedAt < v->length;
}

bool SdlAudioDevice::MixerHolds(int voice) const {
  if (!Mixed(voice)) return false;
  Locked lock(*this);
  return mixer_.Holds(voice);
}

int SdlAudioDevice::OneShotsSounding() const {
  if (!open_) return 0;
  Locked lock(*this);
  return mixer_.OneShotsSounding();
}

void SdlAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  Poll();
  if (!open_ || dropOneShots_) return;
  const std::span<const std::int16_t> frames = FramesFor(clip);
  if (frames.empty()) return;
  Locked lock(*this);
  mixer_.PlayOneShot(frames, volume);
}

}  // namespace engine
