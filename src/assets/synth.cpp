/*
 * Renders sounds sample by sample into float stereo canvases and converts the result to 16-bit
 * clips. Play, Kick and NoiseHit add their output to what a canvas already holds; Echo, Pump,
 * RemoveDc and FadeOut then process the whole canvas, and ToClip scales and rounds it last.
 * Oscillator phases are counted in cycles from 0 to 1, and lengths in frames at kSampleRate. On a
 * looping canvas, whatever runs past the end wraps to the start, and the filters run round once
 * beforehand so that the seam is not heard.
 */
#include "assets/synth.hpp"

#include <algorithm>
#include <cstdlib>

namespace game::synth {
namespace {

constexpr float kSr = static_cast<float>(kSampleRate);
constexpr float kInvSr = 1.0f / kSr;
// Paces NoiseHit's sweep; Play instead retunes once per kBlock.
constexpr int kControlBlock = 16;  // filter cutoffs are recomputed every this many samples

// Softens the corner that band-limited saws and squares otherwise alias on.
inline float PolyBlep(float t, float dt) {
  // The sample just after a jump: the correction runs from -1 at the jump to 0 one sample later.
  // Subtracted from a saw at phase 0, it gives 0 instead of -1, the middle of the jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  // The sample just before a jump, rising from 0 to 1. Phases further than dt from a jump stay as
  // they are.
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Rounds down, so negative values wrap as well: -0.25 becomes 0.75.
inline float Wrap01(float x) { return x - FastFloor(x); }

// Expects ph in [0, 1) and dt as cycles per sample; a ph outside that range would miss PolyBlep's
// corrections at the edges.
inline float Oscillator(Wave wave, float ph, float dt, float pw) {
  switch (wave) {
    case Wave::Sine: return FastSin(ph);
    case Wave::Triangle: return 4.0f * std::fabs(Wrap01(ph + 0.75f) - 0.5f) - 1.0f;  // starts at 0, rising
    case Wave::Saw: return 2.0f * ph - 1.0f - PolyBlep(ph, dt);
    case Wave::Square: return (ph < 0.5f ? 1.0f : -1.0f) + PolyBlep(ph, dt) - PolyBlep(Wrap01(ph + 0.5f), dt);
    case Wave::Pulse: {
      // The rising edge is at phase 0 and the falling one at pw. Shifting by 1 - pw brings the
      // falling edge to 0, where PolyBlep looks for it.
      const float raw = (ph < pw ? 1.0f : -1.0f) + PolyBlep(ph, dt) - PolyBlep(Wrap01(ph + 1.0f - pw), dt);
      // At pw 0.25 the mean is 0.25 - 0.75 = -0.5, which is just what is subtracted.
      return raw - (2.0f * pw - 1.0f);  // a narrow pulse carries DC; take it out
    }
  }
  return 0.0f;
}

inline float Pick(const Svf& f, FilterMode mode) {
  switch (mode) {
    case FilterMode::LowPass: return f.low;
    case FilterMode::BandPass: return f.band;
    case FilterMode::HighPass: return f.high;
  }
  return 0.0f;
}

// Fade over the last part of a sound so that it always ends on silence.
inline float Taper(long i, long length, long fade) {
  // With length 100 and fade 20, sample 90 has 10 left and is halved.
  const long left = length - i;
  return left >= fade ? 1.0f : static_cast<float>(left) / static_cast<float>(fade);
}

}  // namespace

// Constant power: the squares of the two gains add up to 1, so a sound keeps its loudness as it
// moves. The centre gives about 0.707 on both sides, -1 the left alone. Clamping matters because
// Play adds unison spread to the note's pan, which can pass 1.
PanGains Pan(float pan) {
  const float p = std::clamp(pan, -1.0f, 1.0f);
  const float angle = (p + 1.0f) * 0.25f * static_cast<float>(kPi);
  return {std::cos(angle), std::sin(angle)};
}

// Times become whole samples with lower limits. exp(-4.6) leaves about 1% of the way to the
// sustain level after the decay time; exp(-3) leaves about 5% after the release, and Fill's
// straight ramp removes the rest. Members are initialized in the order the class declares them, so
// release_ must be declared before releaseCoef_, which reads it.
Envelope::Envelope(const Adsr& adsr, double sampleRate, long gateSamples)
    : gate_(std::max(1L, gateSamples)),
      attack_(std::max(22L, std::lround(adsr.attack * sampleRate))),    // >= 0.5 ms: no clicks
      release_(std::max(88L, std::lround(adsr.release * sampleRate))),  // >= 2 ms
      sustain_(std::clamp(adsr.sustain, 0.0f, 1.0f)),
      // >= 5 ms: even a "no decay" patch falls smoothly from the peak to its sustain level.
      decayCoef_(static_cast<float>(std::exp(-4.6 / std::max(0.005 * sampleRate, adsr.decay * sampleRate)))),
      releaseCoef_(static_cast<float>(std::exp(-3.0 / static_cast<double>(release_)))) {
  // Tables of powers let Fill work out each sample from the level at the start of a run, with no
  // sample depending on the one before it.
  decayPow_[0] = releasePow_[0] = 1.0f;
  for (int j = 1; j <= kRun; ++j) {
    decayPow_[j] = decayPow_[j - 1] * decayCoef_;
    releasePow_[j] = releasePow_[j - 1] * releaseCoef_;
  }
}

// Continues from where the last call stopped, so a note must ask for its samples in order and once
// only. A call may cross from attack to decay to release.
void Envelope::Fill(float* out, int n) {
  int j = 0;
  while (j < n) {
    // A run stops at kRun samples because the power tables end there.
    const long end = i_ + std::min(n - j, kRun);
    // A gate shorter than the attack cuts it off, and the release starts from the level reached:
    // attack 100 with gate 40 releases from 0.39, not from 1.
    if (i_ < gate_ && i_ < attack_) {
      const long stop = std::min({end, gate_, attack_});
      const float inv = 1.0f / static_cast<float>(attack_);
      for (; i_ < stop; ++i_, ++j) out[j] = level_ = static_cast<float>(i_) * inv;
      releaseLevel_ = level_;
    } else if (i_ < gate_) {
      const int run = static_cast<int>(std::min(end, gate_) - i_);
      const float d = level_ - sustain_;
      for (int k = 0; k < run; ++k) out[j + k] = sustain_ + d * decayPow_[k + 1];
      // Settle exactly on the sustain level rather than creep into denormal numbers.
      level_ = std::fabs(d) < 1e-6f ? sustain_ : sustain_ + d * decayPow_[run];
      releaseLevel_ = level_;
      i_ += run;
      j += run;
    } else {
      const int run = static_cast<int>(end - i_);
      // Samples since the gate closed, counted across calls, so the ramp carries on from run to
      // run.
      const long r0 = i_ - gate_;
      const float inv = 1.0f / static_cast<float>(release_);
      for (int k = 0; k < run; ++k) {
        const long r = r0 + k;
        out[j + k] =
            r < release_ ? releaseLevel_ * releasePow_[k + 1] * (static_cast<float>(release_ - r - 1) * inv) : 0.0f;
      }
      // Carries only the exponential part forward. The straight ramp is worked out anew from r, so
      // storing it here would apply it twice. At r = release_ - 1 the ramp is 0, and the note ends
      // in exact silence.
      releaseLevel_ *= releasePow_[run];
      i_ += run;
      j += run;
    }
  }
}

// Sets only the coefficients and leaves the filter's running state alone, so a sound can be
// retuned while it plays. The cutoff stays below 0.45 of the sample rate because tan grows without
// bound towards half of it, and the floor on q keeps the damping finite.
void Svf::Set(float cutoffHz, float q, float sampleRate) {
  const float fc = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
  const float g = std::tan(static_cast<float>(kPi) * fc / sampleRate);
  k_ = 1.0f / std::max(0.1f, q);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

// At least one frame, so that AddBlock's remainder and RemoveDc's look at the last sample are
// valid.
Canvas::Canvas(double seconds, bool loop, std::uint32_t seed)
    : Canvas(std::max(1L, std::lround(seconds * kSampleRate)), loop, seed) {}

Canvas::Canvas(long frames, bool loop, std::uint32_t seed)
    : frames_(std::max(1L, frames)), loop_(loop), rng_(seed), left_(frames_, 0.0f), right_(frames_, 0.0f) {}

// Starts at frame 0 and stops at the shorter canvas; nothing wraps, even on a loop.
void Canvas::Mix(const Canvas& other, float gain) {
  const long n = std::min(frames_, other.frames_);
  for (long i = 0; i < n; ++i) {
    left_[i] += other.left_[i] * gain;
    right_[i] += other.right_[i] * gain;
  }
}

namespace {

constexpr int kBlock = 32;

// One unison copy over a block: adds the oscillator, panned, onto l and r.
template <Wave W>
void RunVoice(float& phase, const float* inc, float ratio, float pw, float gl, float gr, float* l, float* r, int n) {
  float ph = phase;
  for (int j = 0; j < n; ++j) {
    const float dt = inc[j] * ratio;
    const float s = Oscillator(W, ph, dt, pw);
    ph += dt;
    // One subtraction is enough while dt stays below 1, that is, for pitches below the sample
    // rate.
    if (ph >= 1.0f) ph -= 1.0f;
    l[j] += s * gl;
    r[j] += s * gr;
  }
  phase = ph;
}

using VoiceRunner = void (*)(float&, const float*, float, float, float, float, float*, float*, int);

// Lets Play choose the loop once per note. A value outside the enum plays as a sine.
VoiceRunner RunnerFor(Wave w) {
  switch (w) {
    case Wave::Sine: return &RunVoice<Wave::Sine>;
    case Wave::Triangle: return &RunVoice<Wave::Triangle>;
    case Wave::Saw: return &RunVoice<Wave::Saw>;
    case Wave::Square: return &RunVoice<Wave::Square>;
    case Wave::Pulse: return &RunVoice<Wave::Pulse>;
  }
  return &RunVoice<Wave::Sine>;
}

}  // namespace

// Adds in straight runs. On a loop of 100 frames, 32 samples at frame 90 go to 90-99 and then
// 0-21. Without a loop the same call keeps the first 10, and one at frame -10 starts with its
// eleventh sample at frame 0.
void Canvas::AddBlock(long frame, const float* l, const float* r, long n, float gain) {
  for (long j = 0; j < n;) {
    long at = frame + j;
    if (loop_) {
      at %= frames_;
      if (at < 0) at += frames_;
    } else if (at >= frames_) {
      return;
    } else if (at < 0) {
      // If the whole block lies before the canvas, j is now n or more and the loop ends.
      j = -frame;  // skip to the canvas's first frame
      continue;
    }
    const long run = std::min(n - j, frames_ - at);
    float* dl = left_.data() + at;
    float* dr = right_.data() + at;
    for (long k = 0; k < run; ++k) {
      dl[k] += l[j + k] * gain;
      dr[k] += r[j + k] * gain;
    }
    j += run;
  }
}

// The sound is rendered once, here, so its stamps share the same noise and differ only in gain.
// Anything render draws past the given frames is cut.
Sample::Sample(long frames, const std::function<void(Canvas&)>& render, std::uint32_t seed)
    : sound_(frames, false, seed) {
  render(sound_);
}

Sample::Sample(double seconds, const std::function<void(Canvas&)>& render, std::uint32_t seed)
    : Sample(std::max(1L, std::lround(seconds * kSampleRate)), render, seed) {}

void Sample::Stamp(Canvas& dst, double start, float gain) const { StampAt(dst, dst.FrameAt(start), gain); }

void Sample::StampAt(Canvas& dst, long frame, float gain) const {
  dst.AddBlock(frame, sound_.Left().data(), sound_.Right().data(), sound_.Frames(), gain);
}

// Builds the same envelope as Play, with the same rounding of the gate, so a canvas of this length
// holds the whole note, release included.
long NoteFrames(const Patch& patch, const Note& note) {
  return Envelope(patch.amp, kSampleRate, std::max(1L, std::lround(note.gate * kSampleRate))).Length();
}

void Canvas::Scale(float gain) {
  for (long i = 0; i < frames_; ++i) {
    left_[i] *= gain;
    right_[i] *= gain;
  }
}

// Works in blocks: pitch, oscillators, sub, filter, drive, envelope, canvas. The phases, envelopes
// and filters carry over from block to block, so the blocks must run in order.
void Play(Canvas& canvas, const Patch& p, const Note& n) {
  constexpr int kMaxUnison = 7;
  const long start = canvas.FrameAt(n.start);
  const long gate = std::max(1L, std::lround(n.gate * kSampleRate));
  Envelope amp(p.amp, kSampleRate, gate);
  Envelope filterEnv(p.filterEnv, kSampleRate, gate);
  const long length = amp.Length();

  const int voices = std::clamp(p.unison, 1, kMaxUnison);
  float phase[kMaxUnison];
  float ratio[kMaxUnison];
  float gainL[kMaxUnison];
  float gainR[kMaxUnison];
  // Detuned copies at scattered phases add in power rather than in amplitude, so the square root
  // keeps the loudness about the same for any number of them.
  const float voiceNorm = 1.0f / std::sqrt(static_cast<float>(voices));
  for (int v = 0; v < voices; ++v) {
    // Spreads the copies evenly from -1 to 1: three sit at -1, 0 and 1. The same figure sets both
    // their detuning and their place in the stereo field.
    const float spread = voices > 1 ? static_cast<float>(v) / static_cast<float>(voices - 1) * 2.0f - 1.0f : 0.0f;
    // detuneCents is the full width: 12 puts the outer copies 6 cents either side of the note.
    ratio[v] = std::pow(2.0f, spread * p.detuneCents * 0.5f / 1200.0f);
    // Unison copies start at scattered phases so they do not add up into one spike.
    phase[v] = voices > 1 ? canvas.Noise().Unit() : 0.0f;
    const PanGains g = Pan(n.pan + spread * p.width);
    gainL[v] = g.left * voiceNorm;
    gainR[v] = g.right * voiceNorm;
  }
  const VoiceRunner runVoice = RunnerFor(p.wave);
  const bool fm = p.fmIndex > 0.0f;
  float subPhase = 0.0f;
  float modPhase = 0.0f;
  float fmIndex = p.fmIndex;
  const float fmCoef = std::exp(-1.0f / std::max(1.0f, p.fmDecay * kSr));
  float lfoPhase = 0.0f;
  const float lfoInc = p.vibratoHz / kSr;
  const long vibratoStart = std::lround(p.vibratoDelay * kSampleRate);
  // Turns cents into a fraction of the pitch: 14 cents become about 0.0081, or 0.81% up and down.
  const float vibratoDepth = p.vibratoCents * 0.000577623f;  // ln(2) / 1200

  double hz = n.hz;
  // The factor per sample that takes the pitch from hz to endHz in exactly gate steps. From 200 to
  // 100 Hz it passes about 141 Hz halfway, so the slide is even to the ear.
  const double glide = n.endHz > 0.0 ? std::pow(n.endHz / n.hz, 1.0 / static_cast<double>(gate)) : 1.0;
  // A cutoff this high with no envelope would hardly be heard, so the filter is skipped
  // altogether.
  const bool filtered = p.cutoffHz < 18000.0f || p.envAmountHz > 0.0f;
  const bool filterMoves = p.envAmountHz > 0.0f;
  Svf fl, fr;
  const float level = n.velocity * p.gain;
  const float driveNorm = p.drive > 0.0f ? 1.0f / SoftClip(p.drive) : 1.0f;

  float inc[kBlock], l[kBlock], r[kBlock], env[kBlock];
  for (long b = 0; b < length; b += kBlock) {
    // The last block may be short, and everything below must use count, not kBlock.
    const int count = static_cast<int>(std::min<long>(kBlock, length - b));
    // Control rate: the filter follows its envelope once a block.
    if (filtered && (b == 0 || filterMoves)) {
      float fenv = 0.0f;
      if (filterMoves) {
        filterEnv.Fill(env, count);
        // The block's last value stands for the whole block. env is only borrowed here: amp.Fill
        // overwrites it further down.
        fenv = env[count - 1];
      }
      fl.Set(p.cutoffHz + p.envAmountHz * fenv, p.q, kSr);
      // Both sides share the tuning but keep their own state, as they carry different signals.
      fr.CopyTuning(fl);
    }
    // A block in which vibrato begins partway takes the slower path, which checks sample by
    // sample.
    if (glide == 1.0 && (vibratoDepth <= 0.0f || b + count <= vibratoStart)) {
      // Steady pitch: the common case.
      const float steady = static_cast<float>(hz) * kInvSr;
      for (int j = 0; j < count; ++j) inc[j] = steady;
    } else {
      for (int j = 0; j < count; ++j) {
        const long i = b + j;
        float f = static_cast<float>(hz);
        // The slide stops when the gate closes, so the release stays on the end pitch.
        if (i < gate) hz *= glide;
        if (vibratoDepth > 0.0f && i >= vibratoStart) {
          // Vibrato deepens over 0.2 s. Its phase starts at 0, so the pitch leaves the straight
          // note without a jump.
          const float ramp = std::min(1.0f, static_cast<float>(i - vibratoStart) / (0.2f * kSr));
          f *= 1.0f + vibratoDepth * ramp * FastSin(lfoPhase);
          lfoPhase = Wrap01(lfoPhase + lfoInc);
        }
        inc[j] = f * kInvSr;
      }
    }
    std::fill_n(l, count, 0.0f);
    std::fill_n(r, count, 0.0f);
    // Frequency modulation uses sines only, whatever p.wave says. One modulator at the undetuned
    // pitch serves all the copies, and its depth decays sample by sample, which makes the attack
    // brighter than the tail.
    if (fm) {
      for (int j = 0; j < count; ++j) {
        const float mod = fmIndex * FastSin(modPhase);
        modPhase = Wrap01(modPhase + inc[j] * p.fmRatio);
        fmIndex *= fmCoef;
        for (int v = 0; v < voices; ++v) {
          const float s = FastSin(phase[v] + mod);
          phase[v] = Wrap01(phase[v] + inc[j] * ratio[v]);
          l[j] += s * gainL[v];
          r[j] += s * gainR[v];
        }
      }
    } else {
      for (int v = 0; v < voices; ++v) runVoice(phase[v], inc, ratio[v], p.pulseWidth, gainL[v], gainR[v], l, r, count);
    }
    if (p.subLevel > 0.0f) {
      // An octave below the note and in the centre: 0.7071 is the gain a centred pan would give.
      const float subGain = p.subLevel * 0.7071f;
      for (int j = 0; j < count; ++j) {
        const float sub = subGain * FastSin(subPhase);
        subPhase = Wrap01(subPhase + inc[j] * 0.5f);
        l[j] += sub;
        r[j] += sub;
      }
    }
    if (filtered) {
      for (int j = 0; j < count; ++j) {
        fl.Process(l[j]);
        fr.Process(r[j]);
        l[j] = fl.low;
        r[j] = fr.low;
      }
    }
    // Drive comes before the envelope, so the distortion stays the same as the note fades instead
    // of cleaning up with it. driveNorm maps an input of 1 back to 1.
    if (p.drive > 0.0f) {
      for (int j = 0; j < count; ++j) {
        l[j] = SoftClip(l[j] * p.drive) * driveNorm;
        r[j] = SoftClip(r[j] * p.drive) * driveNorm;
      }
    }
    amp.Fill(env, count);
    for (int j = 0; j < count; ++j) {
      l[j] *= env[j] * level;
      r[j] *= env[j] * level;
    }
    // A release running past the end of a loop comes in again at its start; otherwise it is cut
    // there.
    canvas.AddBlock(start + b, l, r, count);
  }
}

void Kick(Canvas& canvas, double start, float velocity, const KickSound& k) {
  const long s0 = canvas.FrameAt(start);
  const long length = std::lround(k.ampDecay * 5.0f * kSr);  // about -43 dB, then faded
  const long fade = std::max(1L, length / 5);
  const float pitchCoef = std::exp(-1.0f / (k.pitchDecay * kSr));
  const float ampCoef = std::exp(-1.0f / (k.ampDecay * kSr));
  const float clickCoef = std::exp(-1.0f / (0.002f * kSr));
  const float driveNorm = k.drive > 0.0f ? 1.0f / SoftClip(k.drive) : 1.0f;
  float pitch = 1.0f, ampLevel = 1.0f, clickLevel = k.click, clickLp = 0.0f, phase = 0.0f;
  for (long i = 0; i < length; ++i) {
    // The pitch falls exponentially towards endHz: from 130 to 38 Hz with a pitchDecay of 0.05 s,
    // it is near 72 Hz after 0.05 s.
    const float f = k.endHz + (k.startHz - k.endHz) * pitch;
    pitch *= pitchCoef;
    const float body = FastSin(phase) * ampLevel;
    phase = Wrap01(phase + f * kInvSr);
    ampLevel *= ampCoef;
    // Random numbers are drawn only while the click is audible, so a kick with click 0 leaves the
    // canvas's generator untouched.
    if (clickLevel > 1e-5f) {
      clickLp += 0.45f * (canvas.Noise().Noise() * clickLevel - clickLp);  // about 4 kHz low-pass
      clickLevel *= clickCoef;
    } else {
      clickLp = 0.0f;
    }
    float x = body + clickLp;
    if (k.drive > 0.0f) x = SoftClip(x * k.drive) * driveNorm;
    // A rise over 22 samples keeps the start from clicking.
    const float ramp = std::min(1.0f, static_cast<float>(i) / 22.0f);
    const float out = x * ramp * Taper(i, length, fade) * velocity * k.gain;
    canvas.Add(s0 + i, out, out);
  }
}

void NoiseHit(Canvas& canvas, double start, float velocity, const NoiseSound& s) {
  const long s0 = canvas.FrameAt(start);
  const long length = std::max(2L, std::lround(s.length * kSr));
  const long attack = std::max(1L, std::lround(s.attack * kSr));
  const long fade = std::max(1L, length / 6);
  const float decayCoef = std::exp(-1.0f / std::max(1.0f, s.decay * kSr));
  // The factor for one control block. The cutoff moves by equal ratios, so a sweep from 300 to
  // 7000 Hz passes about 1449 Hz halfway. Without an end cutoff it is 1, and the filters are tuned
  // once.
  const float sweep = s.endCutoffHz > 0.0f ? std::pow(s.endCutoffHz / s.cutoffHz,
                                                      static_cast<float>(kControlBlock) / static_cast<float>(length))
                                           : 1.0f;
  const PanGains pan = Pan(s.pan);
  float cutoff = s.cutoffHz;
  Svf fl, fr;
  float level = 1.0f;
  Rng& rng = canvas.Noise();
  for (long i = 0; i < length; ++i) {
    if (i == 0 || (sweep != 1.0f && i % kControlBlock == 0)) {
      fl.Set(cutoff, s.q, kSr);
      fr.CopyTuning(fl);
      cutoff *= sweep;
    }
    float env;
    if (i < attack) {
      env = static_cast<float>(i) / static_cast<float>(attack);
    } else {
      // The decay starts from full level only once the attack is over, so a long attack does not
      // eat into it.
      env = level;
      level *= decayCoef;
    }
    const float g = env * Taper(i, length, fade) * velocity * s.gain;
    fl.Process(rng.Noise());
    const float l = Pick(fl, s.mode);
    float r = l;
    // Stereo draws a second noise value per frame, so the sides are unrelated and sound wide; mono
    // sends one signal to both.
    if (s.stereo) {
      fr.Process(rng.Noise());
      r = Pick(fr, s.mode);
    }
    canvas.Add(s0 + i, l * g * pan.left, r * g * pan.right);
  }
}

void Snare(Canvas& canvas, double start, float velocity, float gain) {
  // A short pitched body under a bright burst of noise.
  Kick(canvas, start, velocity,
       KickSound{.startHz = 330.0f,
                 .endHz = 185.0f,
                 .pitchDecay = 0.015f,
                 .ampDecay = 0.045f,
                 .click = 0.0f,
                 .drive = 1.2f,
                 .gain = 0.55f * gain});
  NoiseHit(canvas, start, velocity,
           NoiseSound{.mode = FilterMode::BandPass,
                      .cutoffHz = 3200.0f,
                      .q = 0.45f,
                      .attack = 0.001f,
                      .decay = 0.055f,
                      .length = 0.24f,
                      .stereo = true,
                      .gain = 1.3f * gain});
  // A higher, narrower and shorter band sharpens the attack over the wider one before it.
  NoiseHit(canvas, start, velocity,
           NoiseSound{.mode = FilterMode::BandPass,
                      .cutoffHz = 5200.0f,
                      .q = 1.0f,
                      .attack = 0.001f,
                      .decay = 0.03f,
                      .length = 0.12f,
                      .stereo = true,
                      .gain = 0.5f * gain});
}

void Clap(Canvas& canvas, double start, float velocity, float gain) {
  // A few hands slightly apart, then the room.
  const NoiseSound burst{.mode = FilterMode::BandPass,
                         .cutoffHz = 1300.0f,
                         .q = 1.1f,
                         .attack = 0.0008f,
                         .decay = 0.004f,
                         .length = 0.012f,
                         .stereo = true,
                         .gain = 1.1f * gain};
  // The bursts start at 0, 10.5 and 21 ms and last 12 ms each. Each has largely died away when the
  // next begins, so they are heard as separate hands.
  for (int h = 0; h < 3; ++h) NoiseHit(canvas, start + 0.0105 * h, velocity, burst);
  NoiseHit(canvas, start + 0.03, velocity,
           NoiseSound{.mode = FilterMode::BandPass,
                      .cutoffHz = 1150.0f,
                      .q = 0.9f,
                      .attack = 0.001f,
                      .decay = 0.06f,
                      .length = 0.3f,
                      .stereo = true,
                      .gain = 1.0f * gain});
}

namespace {

// The low-passed copy the repeats are made of; `out` may be `in`. A loop runs the filter once
// round first, so its state is settled at the seam.
void Darken(const float* inL, const float* inR, float* outL, float* outR, long n, bool loop, float toneHz) {
  // Coefficient of a one-pole low-pass: each output moves this fraction of the way to the input,
  // so a lower toneHz gives duller repeats.
  const float a = 1.0f - std::exp(-2.0f * static_cast<float>(kPi) * toneHz / kSr);
  float yl = 0.0f, yr = 0.0f;
  if (loop)
    for (long i = 0; i < n; ++i) {
      yl += a * (inL[i] - yl);
      yr += a * (inR[i] - yr);
    }
  for (long i = 0; i < n; ++i) {
    // Each input is read before its output is written, which is what lets both be the same buffer.
    // The settling pass above writes nothing, so it still sees the original sound.
    yl += a * (inL[i] - yl);
    yr += a * (inR[i] - yr);
    outL[i] = yl;
    outR[i] = yr;
  }
}

// Taps of the darkened sound at multiples of the delay, the first at `gain`, each after it
// `feedback` times the last.
void AddTaps(Canvas& dst, const float* wetL, const float* wetR, long n, const EchoSettings& e, float gain) {
  // A loop wraps at n, so the wrap falls on the seam only when n is the full length of dst.
  const bool loop = dst.Loop();
  const long delay = std::max(1L, std::lround(e.delay * kSampleRate));
  float g = gain;
  for (int tap = 1; tap <= e.taps; ++tap, g *= e.feedback) {
    const long offset = delay * tap;
    // Ping-pong: the repeats of the mono sum bounce left, right, left...
    const bool toLeft = tap % 2 == 1;
    // Source frame i lands on i + offset, wrapped round a loop; done as up to two straight runs.
    const long shift = loop ? offset % n : offset;
    // With n 100 and shift 30 on a loop, frames 0-69 go to 30-99 and then 70-99 go to 0-29.
    // Without a loop, the second run is dropped.
    for (long i = 0; i < n;) {
      const long j = i + shift;
      long run;
      long to;
      if (j < n) {
        run = n - j;
        to = j;
      } else if (loop) {
        run = n - i;
        to = j - n;
      } else {
        break;
      }
      run = std::min(run, n - i);
      float* dl = dst.Left().data() + to;
      float* dr = dst.Right().data() + to;
      if (e.pingPong) {
        float* d = toLeft ? dl : dr;
        // 0.5 averages the sides and 1.4142 makes up for using one channel, so a centred sound
        // keeps its power.
        const float k = 0.5f * g * 1.4142f;
        for (long m = 0; m < run; ++m) d[m] += (wetL[i + m] + wetR[i + m]) * k;
      } else {
        for (long m = 0; m < run; ++m) {
          dl[m] += wetL[i + m] * g;
          dr[m] += wetR[i + m] * g;
        }
      }
      i += run;
    }
  }
}

}  // namespace

void Echo(Canvas& dst, const Canvas& src, const EchoSettings& e) {
  const long n = std::min(src.Frames(), dst.Frames());  // never write past either
  // A separate copy lets src and dst be the same canvas. The taps read only this copy, so repeats
  // are not themselves repeated; feedback just sets how fast they fade.
  std::vector<float> wetL(static_cast<size_t>(n)), wetR(static_cast<size_t>(n));
  Darken(src.Left().data(), src.Right().data(), wetL.data(), wetR.data(), n, dst.Loop(), e.toneHz);
  AddTaps(dst, wetL.data(), wetR.data(), n, e, e.mix);
}

void MixWithEcho(Canvas& dst, Canvas& bus, float level, const EchoSettings& e) {
  const long n = std::min(bus.Frames(), dst.Frames());
  // The dry sound must be mixed first, because the next step overwrites bus with its darkened
  // copy. That saves Echo's buffers but leaves bus changed, and bus must not be dst.
  dst.Mix(bus, level);
  Darken(bus.Left().data(), bus.Right().data(), bus.Left().data(), bus.Right().data(), n, dst.Loop(), e.toneHz);
  // The level applies to the repeats too, so the echo stays in proportion to the dry sound.
  AddTaps(dst, bus.Left().data(), bus.Right().data(), n, e, e.mix * level);
}

void Pump(Canvas& canvas, double beatSeconds, float depth, double recoverSeconds) {
  const double beat = beatSeconds * kSampleRate;
  const double dip = 0.004 * kSampleRate;  // a quick fall, so the dip itself does not click
  const double recover = recoverSeconds * kSampleRate;
  double pos = 0.0;
  for (long i = 0; i < canvas.Frames(); ++i, pos += 1.0) {
    // Subtracting the beat, rather than resetting to 0, keeps its fraction of a frame, so the dips
    // do not drift away from the music.
    if (pos >= beat) pos -= beat;
    double g;
    if (pos < dip) {
      g = 1.0 - depth * (pos / dip);
    } else {
      const double x = std::min(1.0, (pos - dip) / recover);
      // An S-curve back to full level, flat at both ends. With depth 0.5 the gain is 0.5 at the
      // bottom and 0.75 halfway back. A recovery longer than the beat is cut off by the next dip.
      g = 1.0 - depth * (1.0 - x * x * (3.0 - 2.0 * x));
    }
    canvas.Left()[i] *= static_cast<float>(g);
    canvas.Right()[i] *= static_cast<float>(g);
  }
}

void RemoveDc(Canvas& canvas, float cutoffHz) {
  // The closer r is to 1, the lower the cutoff and the slower an offset drains away.
  const float r = 1.0f - 2.0f * static_cast<float>(kPi) * cutoffHz / kSr;
  for (std::vector<float>* ch : {&canvas.Left(), &canvas.Right()}) {
    std::vector<float>& x = *ch;
    // On a loop, the frame before the first is the last one.
    float prevX = canvas.Loop() ? x.back() : 0.0f;
    float y = 0.0f;
    if (canvas.Loop()) {
      // Run once round to learn the filter's state at the seam, then filter for real.
      for (float v : x) {
        y = v - prevX + r * y;
        prevX = v;
      }
    }
    for (float& v : x) {
      // The filter needs the original sample next time, and v is about to be overwritten.
      const float in = v;
      y = in - prevX + r * y;
      prevX = in;
      v = y;
    }
  }
}

void FadeOut(Canvas& canvas, double seconds) {
  const long n = canvas.Frames();
  // At least one frame, so even a fade of 0 seconds silences the last sample, and at most the
  // whole canvas.
  const long fade = std::clamp(std::lround(seconds * kSampleRate), 1L, n);
  for (long i = n - fade; i < n; ++i) {
    const float g = static_cast<float>(n - 1 - i) / static_cast<float>(fade);
    canvas.Left()[i] *= g;
    canvas.Right()[i] *= g;
  }
}

engine::AudioClip ToClip(std::string name, const Canvas& canvas, float peakDb, float drive) {
  const long n = canvas.Frames();
  const auto& L = canvas.Left();
  const auto& R = canvas.Right();
  float peak = 0.0f;
  // One peak for both channels, so scaling keeps the stereo balance.
  for (long i = 0; i < n; ++i) peak = std::max({peak, std::fabs(L[i]), std::fabs(R[i])});

  engine::AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = kSampleRate;
  clip.channels = 2;
  clip.samples.resize(static_cast<size_t>(n) * 2);
  // A silent canvas gives a clip of zeros at full length, and the division by peak below is
  // avoided.
  if (peak <= 0.0f) return clip;

  const float target = std::pow(10.0f, peakDb / 20.0f) * 32767.0f;
  const float pre = 1.0f / peak;
  // With drive the shaped peak is still exactly 1, so the output peak stays on target.
  const float driveNorm = drive > 0.0f ? 1.0f / SoftClip(drive) : 1.0f;
  auto shape = [&](float x) {
    // Scaling to a peak of 1 comes before the drive, so the saturation does not depend on how loud
    // the canvas was.
    x *= pre;
    if (drive > 0.0f) x = SoftClip(x * drive) * driveNorm;
    // Stopping at 32766 leaves room for the half added in rounding.
    const float s = std::clamp(x * target, -32766.0f, 32766.0f);
    return static_cast<std::int16_t>(s < 0.0f ? s - 0.5f : s + 0.5f);  // round half away from zero
  };
  for (long i = 0; i < n; ++i) {
    clip.samples[2 * i] = shape(L[i]);
    clip.samples[2 * i + 1] = shape(R[i]);
  }
  return clip;
}

}  // namespace game::synth
