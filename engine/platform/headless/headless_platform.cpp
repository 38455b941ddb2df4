#include "engine/platform/headless/headless_platform.hpp"

#include <thread>

#include "engine/core/pending_work.hpp"
#include "engine/ui/image.hpp"

namespace engine {

int RecordingAudioDevice::CreateVoice() {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].inUse) {
      voices_[i] = Voice{};
      voices_[i].inUse = true;
      return static_cast<int>(i);
    }
  voices_.push_back(Voice{});
  voices_.back().inUse = true;
  return static_cast<int>(voices_.size()) - 1;
}

void RecordingAudioDevice::ReleaseVoice(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[static_cast<std::size_t>(voice)] = Voice{};
}

void RecordingAudioDevice::Play(int voice, const AudioClip& clip, bool loop, float) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  v.playing = true;
  v.paused = false;
  v.loop = loop;
  v.startedAt = *clock_;
  v.length = clip.Seconds();
  v.clip = clip.name;
  events_.push_back({"play", voice, clip.name});
}

void RecordingAudioDevice::Stop(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (!v.playing) return;
  v.playing = v.paused = false;
  events_.push_back({"stop", voice, v.clip});
}

void RecordingAudioDevice::Pause(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (!IsPlaying(voice) || v.paused) return;
  v.paused = true;
  v.pausedAt = *clock_;
  events_.push_back({"pause", voice, v.clip});
}

void RecordingAudioDevice::Resume(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (!v.paused) return;
  v.paused = false;
  v.startedAt += *clock_ - v.pausedAt;  // the track goes on where it stopped
  events_.push_back({"resume", voice, v.clip});
}

bool RecordingAudioDevice::IsPlaying(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
  const Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (!v.playing) return false;
  if (v.paused || v.loop) return true;
  return *clock_ - v.startedAt < v.length;
}

double RecordingAudioDevice::PlayheadSeconds(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0;
  const Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (!v.playing) return 0;
  const double at = (v.paused ? v.pausedAt : *clock_) - v.startedAt;
  return v.loop && v.length > 0 ? at - v.length * static_cast<long long>(at / v.length) : at;
}

void RecordingAudioDevice::PlayOneShot(const AudioClip& clip, float) { events_.push_back({"oneshot", -1, clip.name}); }

HeadlessPlatform::HeadlessPlatform() = default;

double HeadlessPlatform::BeginFrame(double targetFrameTime, bool) {
  if (paceWhileWorkPending && PendingWork::Count() > 0)
    std::this_thread::sleep_until(lastFrameStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(targetFrameTime)));
  lastFrameStart_ = std::chrono::steady_clock::now();
  now_ += targetFrameTime;
  return targetFrameTime;
}

void HeadlessPlatform::PollInput(InputState& input) {
  input.mousePresent = mouseSeen_;
  if (queued_.empty()) return;
  auto edit = std::move(queued_.front());
  queued_.pop_front();
  const Vec2 at = input.mousePosition;
  edit(input);
  // The script has used the mouse: from now on there is a pointer, where it left it.
  if (input.mouseDown || input.mouseUp || input.mouseHeld || input.mousePosition != at) mouseSeen_ = true;
  input.mousePresent = mouseSeen_;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  return true;
}

std::shared_ptr<Picture> HeadlessPlatform::DecodePicture(std::span<const std::uint8_t> bytes) {
  return decoder ? decoder(bytes) : nullptr;
}

}  // namespace engine
