#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

// A small software synthesizer for the game's music and sound effects: oscillators, envelopes,
// filters, drum voices and a float stereo canvas that notes are painted onto. Everything is
// deterministic: noise comes from the canvas's own fixed-seed generator.
namespace game::synth {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Fixed-seed noise source (xorshift32); the sounds must come out identical on every run.
class Rng {
 public:
  explicit Rng(std::uint32_t seed = 0x5EED1234u) : state_(seed ? seed : 1u) {}
  std::uint32_t NextU32() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  float Noise() { return static_cast<float>(static_cast<std::int32_t>(NextU32())) * (1.0f / 2147483648.0f); }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

 private:
  std::uint32_t state_;
};

// floor() without the library call that plain x86-64 builds make for std::floor.
inline float FastFloor(float x) {
  const float t = static_cast<float>(static_cast<int>(x));
  return x < t ? t - 1.0f : t;
}

// sin(2*pi*phase) for any phase; a parabolic fit good to about -60 dB, far cheaper than std::sin.
inline float FastSin(float phase) {
  float x = phase - FastFloor(phase + 0.5f);  // [-0.5, 0.5)
  float y = 8.0f * x - 16.0f * x * std::fabs(x);
  return 0.225f * (y * std::fabs(y) - y) + y;
}

// Smooth saturation, tanh-like, exact 1 at |x| = 3.
inline float SoftClip(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

inline double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Equal-power pan: -1 left, 0 centre, 1 right.
struct PanGains {
  float left;
  float right;
};
PanGains Pan(float pan);

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

// Times in seconds. Decay and release fall exponentially; release ends at exact silence.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.2f;
  float sustain = 0.7f;
  float release = 0.08f;
};

// Per-sample ADSR for one note whose gate lasts gateSamples.
class Envelope {
 public:
  Envelope(const Adsr& adsr, double sampleRate, long gateSamples);
  long Length() const { return gate_ + release_; }
  // The next n levels; past Length() they are 0.
  void Fill(float* out, int n);
  float Next() {
    float v;
    Fill(&v, 1);
    return v;
  }

 private:
  long gate_;
  long attack_;
  long release_;
  float sustain_;
  float decayCoef_;
  float releaseCoef_;
  long i_ = 0;
  float level_ = 0.0f;
  float releaseLevel_ = 0.0f;
  // Powers of the decay and release factors, so a block is filled without a serial chain.
  static constexpr int kRun = 32;
  float decayPow_[kRun + 1];
  float releasePow_[kRun + 1];
};

// Topology-preserving state-variable filter (stable under fast cutoff changes).
class Svf {
 public:
  void Set(float cutoffHz, float q, float sampleRate);
  // Takes another filter's cutoff and q, keeping this one's state (the other channel of a pair).
  void CopyTuning(const Svf& other) {
    k_ = other.k_;
    a1_ = other.a1_;
    a2_ = other.a2_;
    a3_ = other.a3_;
  }
  // Runs one sample; the three responses are then in low / band / high.
  void Process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    low = v2;
    band = v1;
    high = x - k_ * v1 - v2;
  }
  float low = 0.0f, band = 0.0f, high = 0.0f;

 private:
  float k_ = 1.0f, a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// A float stereo buffer that sounds are added onto. A looping canvas wraps whatever runs past
// its end onto its start, so the last sample flows into the first; a one-shot canvas drops it.
class Canvas {
 public:
  Canvas(double seconds, bool loop, std::uint32_t seed = 0x5EED1234u);
  Canvas(long frames, bool loop, std::uint32_t seed);

  long Frames() const { return frames_; }
  bool Loop() const { return loop_; }
  double Seconds() const { return static_cast<double>(frames_) / kSampleRate; }
  long FrameAt(double seconds) const { return std::lround(seconds * kSampleRate); }
  Rng& Noise() { return rng_; }

  void Add(long frame, float l, float r) {
    if (loop_) {
      if (frame >= frames_ || frame < 0) [[unlikely]] {
        frame %= frames_;
        if (frame < 0) frame += frames_;
      }
    } else if (frame < 0 || frame >= frames_) {
      return;
    }
    left_[frame] += l;
    right_[frame] += r;
  }
  // Adds n consecutive frames, times gain, starting at frame; wraps or drops like Add.
  void AddBlock(long frame, const float* l, const float* r, long n, float gain = 1.0f);
  void Mix(const Canvas& other, float gain);
  void Scale(float gain);

  std::vector<float>& Left() { return left_; }
  std::vector<float>& Right() { return right_; }
  const std::vector<float>& Left() const { return left_; }
  const std::vector<float>& Right() const { return right_; }

 private:
  long frames_;
  bool loop_;
  Rng rng_;
  std::vector<float> left_;
  std::vector<float> right_;
};

// How a melodic instrument sounds.
struct Patch {
  Wave wave = Wave::Saw;
  float pulseWidth = 0.25f;  // Wave::Pulse only
  int unison = 1;            // detuned copies, spread across the stereo field
  float detuneCents = 0.0f;  // total spread of the unison copies
  float width = 0.0f;        // stereo spread of the unison copies, 0..1
  float subLevel = 0.0f;     // sine an octave below
  // Phase modulation of the carrier by a sine at fmRatio x pitch; gives bells and mallets.
  float fmRatio = 0.0f;
  float fmIndex = 0.0f;
  float fmDecay = 0.2f;  // seconds for the index to fall to a third
  Adsr amp;
  // Low-pass: cutoff at rest plus envAmount at the peak of filterEnv; q 0.5 (soft) .. 8 (squelchy).
  float cutoffHz = 20000.0f;
  float envAmountHz = 0.0f;
  Adsr filterEnv{0.002f, 0.25f, 0.0f, 0.1f};
  float q = 0.707f;
  float vibratoCents = 0.0f;
  float vibratoHz = 5.5f;
  float vibratoDelay = 0.15f;
  float drive = 0.0f;  // > 0 adds soft saturation
  float gain = 0.3f;
};

// One note: start and gate in seconds; pitch glides exponentially to endHz over the gate.
struct Note {
  double start = 0.0;
  double gate = 0.1;
  double hz = 440.0;
  double endHz = 0.0;  // 0: no glide
  float velocity = 1.0f;
  float pan = 0.0f;
};

void Play(Canvas& canvas, const Patch& patch, const Note& note);
// How many frames Play paints for this note (gate plus release).
long NoteFrames(const Patch& patch, const Note& note);

// A sound rendered once at full velocity, then stamped, scaled, wherever it is needed: the way a
// drum machine plays samples, and far cheaper than synthesizing every repeat.
class Sample {
 public:
  Sample(long frames, const std::function<void(Canvas&)>& render, std::uint32_t seed);
  Sample(double seconds, const std::function<void(Canvas&)>& render, std::uint32_t seed = 0x5A3B1E5u);
  void Stamp(Canvas& dst, double start, float gain) const;
  void StampAt(Canvas& dst, long frame, float gain) const;

 private:
  Canvas sound_;
};

// Drum voices.
struct KickSound {
  float startHz = 160.0f;
  float endHz = 48.0f;
  float pitchDecay = 0.035f;  // seconds
  float ampDecay = 0.14f;     // time constant, seconds
  float click = 0.3f;
  float drive = 1.5f;
  float gain = 0.9f;
};
void Kick(Canvas& canvas, double start, float velocity, const KickSound& sound = {});

enum class FilterMode { LowPass, BandPass, HighPass };

// Filtered noise: hats, shakers, crashes, whooshes. Cutoff moves exponentially from cutoffHz to
// endCutoffHz over the sound; stereo noise is decorrelated between the channels.
struct NoiseSound {
  FilterMode mode = FilterMode::HighPass;
  float cutoffHz = 7000.0f;
  float endCutoffHz = 0.0f;  // 0: fixed
  float q = 0.7f;
  float attack = 0.0005f;
  float decay = 0.03f;  // exponential time constant after the attack
  float length = 0.12f;
  bool stereo = false;
  float pan = 0.0f;
  float gain = 0.3f;
};
void NoiseHit(Canvas& canvas, double start, float velocity, const NoiseSound& sound);

void Snare(Canvas& canvas, double start, float velocity, float gain = 0.5f);
void Clap(Canvas& canvas, double start, float velocity, float gain = 0.5f);

// Echoes of src added onto dst: taps at multiples of delay, each feedback times the last, darkened
// by a low-pass; pingPong alternates the sides. dst and src are one length (they may be the same canvas).
struct EchoSettings {
  double delay = 0.25;
  float feedback = 0.4f;
  int taps = 4;
  float mix = 0.35f;
  float toneHz = 3500.0f;
  bool pingPong = true;
};
void Echo(Canvas& dst, const Canvas& src, const EchoSettings& echo);
// dst += bus * level, with the bus's echoes. Uses the bus itself for the darkened repeats, so no
// copy of it is made; the bus is left holding them.
void MixWithEcho(Canvas& dst, Canvas& bus, float level, const EchoSettings& echo);

// Sidechain-style pumping: the level dips at every beat and swells back.
void Pump(Canvas& canvas, double beatSeconds, float depth, double recoverSeconds);

// Removes DC with a gentle high-pass; a looping canvas is run twice so the seam is settled.
void RemoveDc(Canvas& canvas, float cutoffHz = 20.0f);

// Linear fade to silence over the last seconds of a one-shot, so a cut-off tail cannot click.
void FadeOut(Canvas& canvas, double seconds);

// Master stage: optional soft saturation, then normalise to peakDb (dBFS) and convert to 16 bits.
engine::AudioClip ToClip(std::string name, const Canvas& canvas, float peakDb = -1.0f, float drive = 0.0f);

}  // namespace game::synth
