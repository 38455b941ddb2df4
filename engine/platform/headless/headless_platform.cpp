/*
 * Imitates a platform without real sound or input devices: audio calls are recorded as events, and
 * input comes from queued edits. A voice is a slot that stores clock times, from which its playing
 * state, playhead and gain are computed when asked, so nothing has to be updated each frame. The
 * fading calls first run Play, Stop, Pause or Resume, which log an event and may reset the gain,
 * then set their own fade and note its length in that event.
 */
#include "engine/platform/headless/headless_platform.hpp"

#include <thread>

#include "engine/core/pending_work.hpp"
#include "engine/ui/image.hpp"

namespace engine {

// The first free slot is reused, so the numbers of other voices stay valid. Growing the vector may
// move the slots, so a pointer from Find must not be kept across this call.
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

RecordingAudioDevice::Voice* RecordingAudioDevice::Find(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return nullptr;
  return &voices_[static_cast<std::size_t>(voice)];
}

// A fade set at clock 10 with a delay of 1 and a length of 2 has fadeAt 11, so t is 0.5 at clock
// 12. It is not clamped here: t is negative during the delay and above 1 after the end.
double RecordingAudioDevice::GainOf(const Voice& v) const {
  if (v.fadeLength <= 0) return *clock_ >= v.fadeAt ? v.gainTo : v.gainFrom;
  const double t = (*clock_ - v.fadeAt) / v.fadeLength;
  return v.gainFrom + (v.gainTo - v.gainFrom) * FadeCurve(static_cast<float>(t));
}

void RecordingAudioDevice::FadeGain(Voice& v, double from, double to, double seconds, double delaySeconds) {
  v.gainFrom = from;
  v.gainTo = to;
  v.fadeAt = *clock_ + delaySeconds;
  v.fadeLength = seconds;
}

double RecordingAudioDevice::HeardGain(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0;
  const Voice& v = voices_[static_cast<std::size_t>(voice)];
  // Tested before IsPlaying, because a voice fading out after Stop no longer counts as playing but
  // is still heard.
  if (v.tailUntil >= 0 && *clock_ < v.tailUntil) return GainOf(v);
  if (!IsPlaying(voice)) return 0;
  return GainOf(v);
}

void RecordingAudioDevice::PlayFadingIn(int voice, const AudioClip& clip, bool loop, float volume, float seconds,
                                        float delaySeconds) {
  Play(voice, clip, loop, volume);
  Voice* v = Find(voice);
  // For a bad index Play has logged nothing, and events_.back() would be some other call's event,
  // or none at all.
  if (!v) return;
  FadeGain(*v, 0, 1, seconds, delaySeconds);
  events_.back().fade = seconds + delaySeconds;
}

void RecordingAudioDevice::FadeOutAndStop(int voice, float seconds) {
  Voice* v = Find(voice);
  if (!v || !v->playing) return;
  // Read before Stop clears the flag. A paused voice is stopped without a fading tail.
  const bool heard = !v->paused;
  const double from = GainOf(*v);
  Stop(voice);
  if (!heard) return;
  FadeGain(*v, from, 0, seconds, 0);
  v->tailUntil = *clock_ + seconds;
  events_.back().fade = seconds;
}

void RecordingAudioDevice::FadeOutAndPause(int voice, float seconds) {
  Voice* v = Find(voice);
  if (!v || !IsPlaying(voice) || v->paused) return;
  // Must be read before Pause, which sets the gain to 0. The playhead freezes at once, while the
  // fade is still heard.
  const double from = GainOf(*v);
  Pause(voice);
  FadeGain(*v, from, 0, seconds, 0);
  events_.back().fade = seconds;
}

void RecordingAudioDevice::ResumeFadingIn(int voice, float seconds) {
  Voice* v = Find(voice);
  if (!v || !v->paused) return;
  // Starts from the level an unfinished fade-out has reached, so the gain does not jump; Resume
  // would set it to 1.
  const double from = GainOf(*v);
  Resume(voice);
  FadeGain(*v, from, 1, seconds, 0);
  events_.back().fade = seconds;
}

// Restarts a voice that is already playing without logging a stop, and drops any fade or tail left
// from before. The gain of 1 is the fade level; the volume is not recorded.
void RecordingAudioDevice::Play(int voice, const AudioClip& clip, bool loop, float) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  v.gainFrom = v.gainTo = 1;
  v.fadeLength = 0;
  v.tailUntil = -1;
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
  v.tailUntil = -1;
  events_.push_back({"stop", voice, v.clip});
}

void RecordingAudioDevice::Pause(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (!IsPlaying(voice) || v.paused) return;
  v.paused = true;
  v.pausedAt = *clock_;
  v.gainFrom = v.gainTo = 0;  // silent at once
  v.fadeLength = 0;
  events_.push_back({"pause", voice, v.clip});
}

void RecordingAudioDevice::Resume(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<std::size_t>(voice)];
  if (!v.paused) return;
  v.paused = false;
  // Started at 10, paused at 14 and resumed at 20, startedAt becomes 16, and the playhead is again
  // at 4.
  v.startedAt += *clock_ - v.pausedAt;  // the track goes on where it stopped
  v.gainFrom = v.gainTo = 1;
  v.fadeLength = 0;
  events_.push_back({"resume", voice, v.clip});
}

// The playing flag stays set when a clip runs out; its end shows only in the elapsed time. A
// paused voice still counts as playing.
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
  // Takes off the whole rounds: 10 seconds into a loop of 4 gives 10 - 4 * 2 = 2. The length test
  // avoids dividing by zero.
  return v.loop && v.length > 0 ? at - v.length * static_cast<long long>(at / v.length) : at;
}

void RecordingAudioDevice::PlayOneShot(const AudioClip& clip, float) { events_.push_back({"oneshot", -1, clip.name}); }

HeadlessPlatform::HeadlessPlatform() = default;

double HeadlessPlatform::BeginFrame(double targetFrameTime, bool) {
  // Frames normally run without waiting. While work is pending they are held to real time, counted
  // from the last frame's start, so a frame that took longer does not sleep. Game time advances by
  // the same step either way.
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
  // Taken off the queue before it runs, so an edit may itself queue another. One edit is applied
  // per call.
  auto edit = std::move(queued_.front());
  queued_.pop_front();
  const Vec2 at = input.mousePosition;
  edit(input);
  // The script has used the mouse: from now on there is a pointer, where it left it.
  if (input.mouseDown || input.mouseUp || input.mouseHeld || input.mousePosition != at) mouseSeen_ = true;
  input.mousePresent = mouseSeen_;
}

// Opens nothing: the URL is only recorded, and success is reported for each.
bool HeadlessPlatform::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  return true;
}

std::shared_ptr<Picture> HeadlessPlatform::DecodePicture(std::span<const std::uint8_t> bytes) {
  return decoder ? decoder(bytes) : nullptr;
}

}  // namespace engine
