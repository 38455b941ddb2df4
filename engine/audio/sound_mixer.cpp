/*
 * Sums the sounding voices into a float block and lets the limiter turn that into 16-bit output.
 * Play, Fade, Pause and the other control calls only change fields of a Voice; Mix acts on them
 * later, frame by frame, and also carries out a fade's ending. A Voice whose data is null is free,
 * and assigning Voice{} is how one is stopped.
 */
#include "engine/audio/sound_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.hpp"

namespace engine {
namespace {

float ClampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

// Negative seconds count as zero; 0.5 s at a rate of 44100 gives 22050 frames.
std::int64_t Frames(float seconds, int rate) {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(std::max(seconds, 0.0f)) * rate));
}

}  // namespace

SoundMixer::SoundMixer(int rate) : rate_(rate), limiter_(rate) {}

SoundMixer::Voice* SoundMixer::Get(int voice) {
  // The limit is kVoices, not the array's size, so no voice number from outside can reach a
  // one-shot slot.
  return voice >= 0 && voice < kVoices ? &voices_[static_cast<std::size_t>(voice)] : nullptr;
}

const SoundMixer::Voice* SoundMixer::Get(int voice) const { return const_cast<SoundMixer*>(this)->Get(voice); }

void SoundMixer::Start(Voice& v, std::span<const std::int16_t> frames, bool loop, float volume) {
  // The reset also clears an old fade, pause and ending. It comes before the length test, so a
  // clip too short for one stereo frame still silences what the voice was playing.
  v = Voice{};
  if (frames.size() < kChannels) return;
  v.data = frames.data();
  v.frames = frames.size() / kChannels;
  v.loop = loop;
  v.volume = ClampVolume(volume);
  v.started = ++starts_;
}

void SoundMixer::Play(int voice, std::span<const std::int16_t> frames, bool loop, float volume) {
  if (Voice* v = Get(voice)) Start(*v, frames, loop, volume);
}

void SoundMixer::Fade(int voice, float from, float to, float seconds, float delaySeconds, Ending ending) {
  Voice* v = Get(voice);
  if (!v || !v->data) return;
  // Without a `from` the gain stays where an interrupted fade left it, so the new one continues
  // from that level without a jump.
  if (from >= 0.0f) v->gain = from;
  v->rampTo = to;
  v->delayLeft = Frames(delaySeconds, rate_);
  v->rampLength = Frames(seconds, rate_);
  v->rampAt = 0;
  v->ending = ending;
}

void SoundMixer::Stop(int voice) {
  if (Voice* v = Get(voice)) *v = Voice{};
}

void SoundMixer::Pause(int voice) {
  Voice* v = Get(voice);
  if (!v || !v->data) return;
  v->paused = true;
  // With the ending forgotten, a fade that goes on after Resume can no longer stop or pause the
  // voice when it completes.
  v->ending = Ending::None;
}

void SoundMixer::Resume(int voice) {
  if (Voice* v = Get(voice)) v->paused = false;
}

void SoundMixer::SetVolume(int voice, float volume) {
  if (Voice* v = Get(voice)) v->volume = ClampVolume(volume);
}

bool SoundMixer::Holds(int voice) const {
  const Voice* v = Get(voice);
  return v && v->data;
}

bool SoundMixer::Paused(int voice) const {
  const Voice* v = Get(voice);
  return v && v->data && v->paused;
}

std::size_t SoundMixer::Position(int voice) const {
  const Voice* v = Get(voice);
  return v && v->data ? v->at : 0;
}

void SoundMixer::PlayOneShot(std::span<const std::int16_t> frames, float volume) {
  Voice* slot = nullptr;
  // Takes the first free slot, or else the one with the lowest start number, which is the oldest.
  // The first slot looked at is always taken as a candidate, so `slot` is not null after the loop.
  for (std::size_t i = kVoices; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.data) {
      slot = &v;
      break;
    }
    if (!slot || v.started < slot->started) slot = &v;
  }
  Start(*slot, frames, false, volume);
}

int SoundMixer::OneShotsSounding() const {
  return static_cast<int>(
      std::count_if(voices_.begin() + kVoices, voices_.end(), [](const Voice& v) { return v.data != nullptr; }));
}

void SoundMixer::StopReading(const std::int16_t* samples) {
  // Goes over the one-shot slots too. Only the start address is compared, so `samples` must be the
  // pointer the frames were started with.
  for (Voice& v : voices_)
    if (v.data == samples) v = Voice{};
}

void SoundMixer::MixVoice(Voice& v, float* block, std::size_t frames) {
  std::size_t f = 0;
  while (f < frames) {
    // Also true for a voice that never had a fade (all counters 0, rampTo 1) and for a fade of
    // zero length, which therefore jumps to its target here.
    if (v.delayLeft == 0 && v.rampAt >= v.rampLength) {
      // At a steady gain: the usual case, a plain scaled copy up to the clip's end.
      v.gain = v.rampTo;
      if (v.ending != Ending::None) {
        if (v.ending == Ending::Stop) {
          v = Voice{};
          return;
        }
        v.paused = true;
        v.ending = Ending::None;
        return;
      }
      const float g = v.gain * v.volume;
      // Stops at the end of the block or of the clip, whichever is nearer. With 256 frames wanted
      // and a looping clip of 1000 at frame 900, n is 100; the next turn mixes the other 156 from
      // the start.
      const std::size_t n = std::min(frames - f, v.frames - v.at);
      const std::int16_t* in = v.data + v.at * kChannels;
      float* to = block + f * kChannels;
      for (std::size_t i = 0; i < n * kChannels; ++i) to[i] += static_cast<float>(in[i]) * g;
      f += n;
      v.at += n;
    } else {
      if (v.delayLeft > 0) {
        --v.delayLeft;
      } else {
        // Taken as the ramp begins, since the gain holds through the delay. rampLength is above 0
        // in this branch, so the division is sound. From 0 to 1 over 4 frames, the first step is
        // FadeCurve(0.25), about 0.156, and the fourth lands on rampTo.
        if (v.rampAt == 0) v.rampFrom = v.gain;
        ++v.rampAt;
        v.gain = v.rampFrom +
                 (v.rampTo - v.rampFrom) * FadeCurve(static_cast<float>(v.rampAt) / static_cast<float>(v.rampLength));
      }
      const float g = v.gain * v.volume;
      const std::int16_t* in = v.data + v.at * kChannels;
      for (int c = 0; c < kChannels; ++c) block[f * kChannels + static_cast<std::size_t>(c)] += in[c] * g;
      ++f;
      ++v.at;
    }
    if (v.at >= v.frames) {
      if (!v.loop) {
        v = Voice{};
        return;
      }
      v.at = 0;
    }
  }
}

void SoundMixer::Mix(std::int16_t* out, std::size_t frames) {
  while (frames > 0) {
    // block_ has a fixed size, so longer requests go in pieces: 600 frames are mixed as 256, 256
    // and 88. Fades and the limiter's level carry over from piece to piece in their own fields.
    const std::size_t n = std::min(frames, kBlockFrames);
    std::fill(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(n * kChannels), 0.0f);
    for (Voice& v : voices_)
      if (v.data && !v.paused) MixVoice(v, block_.data(), n);
    limiter_.Process(block_.data(), out, n, kChannels);
    out += n * kChannels;
    frames -= n;
  }
}

}  // namespace engine
