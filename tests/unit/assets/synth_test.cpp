/*
 * Checks the synthesizer from pattern text to finished 16-bit clip. Text is parsed into patterns
 * and chords, a Song supplies the time grid, and voices and parts add float samples to a Canvas,
 * which can then be echoed, mixed, freed of DC and turned into a clip. Much turns on the canvas's
 * loop flag: sound running past the end comes back in at the start of a loop, but is dropped from
 * a one-shot. The tests share no state, so they can run in any order.
 */
#include "assets/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assets/pattern.hpp"

namespace {

using namespace game::synth;

TEST(SynthPatternTest, NoteNames) {
  struct Case {
    const char* name;
    int midi;
  };
  // A name comes to 12 * (octave + 1) plus its semitone above C: Bb2 is 12 * 3 + 10 = 46. The
  // malformed ones give -1, among them lower case, a missing octave and a two-digit octave.
  const Case cases[] = {{"C4", 60}, {"A4", 69},  {"C#4", 61}, {"Db4", 61}, {"Bb2", 46},
                        {"B5", 83}, {"C0", 12},  {"E6", 88},  {"c4", -1},  {"H4", -1},
                        {"C", -1},  {"C44", -1}, {"", -1},    {"#4", -1},  {"C#", -1}};
  for (const Case& c : cases) EXPECT_EQ(NoteNumber(c.name), c.midi) << c.name;
}

TEST(SynthPatternTest, NotesHoldsRestsAndAccents) {
  const Pattern p = ParseNotes("C5 - - . E5! | G5? . - C4+E4+G4 *");
  EXPECT_EQ(p.steps, 10);
  // Holds and rests take up steps without making events, and the bar line takes no step, so ten
  // steps hold five events.
  ASSERT_EQ(p.events.size(), 5u);
  EXPECT_EQ(p.events[0].step, 0);
  EXPECT_EQ(p.events[0].length, 3);
  EXPECT_EQ(p.events[0].pitches, std::vector<int>{72});
  EXPECT_FLOAT_EQ(p.events[0].velocity, 0.8f);
  EXPECT_EQ(p.events[1].step, 4);
  EXPECT_FLOAT_EQ(p.events[1].velocity, 1.0f);
  EXPECT_EQ(p.events[2].step, 5);
  EXPECT_FLOAT_EQ(p.events[2].velocity, 0.5f);
  EXPECT_EQ(p.events[2].length, 1) << "a hold after a rest does not reach back over it";
  EXPECT_EQ(p.events[3].pitches, (std::vector<int>{60, 64, 67}));
  EXPECT_FALSE(p.events[3].chordTones);
  EXPECT_TRUE(p.events[4].wholeChord);
  // A bar mark is the number of steps read before the bar line: C5, two holds, a rest and E5 make
  // 5.
  EXPECT_EQ(p.barMarks, std::vector<int>{5});
}

TEST(SynthPatternTest, ChordTonesFollowTheBarChord) {
  const Chord am = ParseChord("Am");
  // Tone takes an index into the chord and the root's octave. Index 3 runs past a triad's three
  // notes, so it starts again at the root, twelve semitones up: 57 + 12 = 69.
  EXPECT_EQ(am.Tone(0, 3), 57);  // A3
  EXPECT_EQ(am.Tone(1, 3), 60);  // C4
  EXPECT_EQ(am.Tone(3, 3), 69);  // A4: the root an octave up
  const Chord bb = ParseChord("Bb");
  EXPECT_EQ(bb.Tone(0, 2), 46);
  EXPECT_EQ(ParseChord("F#m").Tone(0, 4), 66);
  EXPECT_EQ(ParseChord("G7").intervals, (std::vector<int>{0, 4, 7, 10}));
  EXPECT_EQ(ParseChords("C | G Am F").size(), 4u);

  // Digits are positions in a chord, so pitches holds indices here, not note numbers. The
  // chordTones flag tells the two apart.
  const Pattern p = ParseNotes("0+2 3");
  ASSERT_EQ(p.events.size(), 2u);
  EXPECT_TRUE(p.events[0].chordTones);
  EXPECT_EQ(p.events[0].pitches, (std::vector<int>{0, 2}));
}

TEST(SynthPatternTest, TyposFailLoudly) {
  // Note names and chord digits may not be mixed in one step, in either order, and two holds need
  // a space between them.
  for (const char* bad : {"C5 X5", "C5 0+E4", "C5+1", "foo", "C5 --"}) {
    EXPECT_THROW(ParseNotes(bad), std::invalid_argument) << bad;
  }
  EXPECT_THROW(ParseHits("x..y"), std::invalid_argument);
  for (const char* bad : {"H", "Cmaj9", "Am7b5", ""}) EXPECT_THROW(ParseChord(bad), std::invalid_argument) << bad;
}

TEST(SynthPatternTest, HitsAndVelocities) {
  // Spaces and bar lines add no steps, so the count is 8 + 4 = 12. The last bar has no hits but
  // still lengthens the pattern.
  const Pattern p = ParseHits("X.x. o... | ....");
  EXPECT_EQ(p.steps, 12);
  ASSERT_EQ(p.events.size(), 3u);
  EXPECT_EQ(p.events[0].step, 0);
  EXPECT_FLOAT_EQ(p.events[0].velocity, 1.0f);
  EXPECT_EQ(p.events[1].step, 2);
  EXPECT_FLOAT_EQ(p.events[1].velocity, 0.75f);
  EXPECT_EQ(p.events[2].step, 4);
  EXPECT_FLOAT_EQ(p.events[2].velocity, 0.4f);
}

TEST(SynthPatternTest, PatternsMustFitTheSong) {
  Song song;
  song.bars = 2;
  Canvas c(song.Seconds(), true);
  int hits = 0;
  const HitVoice count = [&](Canvas&, double, float) { ++hits; };
  PlayHits(c, song, ParseHits("x..."), count);  // four steps repeat eight times
  EXPECT_EQ(hits, 8);
  // Four steps do divide the song's 32, so it is the bar line after the third step that is
  // refused.
  EXPECT_THROW(PlayHits(c, song, ParseHits("x.. | ."), count), std::invalid_argument) << "bar line inside a bar";
  EXPECT_THROW(PlayHits(c, song, ParseHits("x.."), count), std::invalid_argument) << "3 steps do not fit 32";
}

TEST(SynthPatternTest, SwingDelaysOnlyTheOffSixteenths) {
  Song song;
  song.bpm = 120.0;
  song.swing = 0.5;
  // At 120 bpm a sixteenth lasts 0.125 s. Swing is a fraction of that, added to odd steps only:
  // 0.5 * 0.125 = 0.0625 s late.
  EXPECT_DOUBLE_EQ(song.StepTime(2), 0.25);
  EXPECT_DOUBLE_EQ(song.StepTime(1), 0.125 + 0.0625);
}

// Largest absolute sample in [from, to). The range is not checked, so callers must keep it inside
// v.
float Peak(const std::vector<float>& v, long from, long to) {
  float p = 0.0f;
  for (long i = from; i < to; ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

TEST(SynthTest, EnvelopeStartsAndEndsOnSilence) {
  // The all-zero shape asks for instant ramps, which would click if taken literally. The last has
  // an attack of half a second, far longer than 2000 samples.
  const Adsr shapes[] = {{0.01f, 0.1f, 0.5f, 0.05f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.2f, 1.0f, 0.3f}};
  for (const Adsr& a : shapes) {
    Envelope env(a, kSampleRate, 2000);
    // Ten samples beyond Length() are requested, because a block may run on after the envelope has
    // finished and must stay silent there.
    std::vector<float> out(env.Length() + 10);
    env.Fill(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_EQ(out[env.Length() - 1], 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
    for (float v : out) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
    // No sample-to-sample jump bigger than the shortest ramps allow (0.5 ms up, 2 ms down).
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::fabs(out[i] - out[i - 1]), 0.05f) << i;
  }
}

TEST(SynthTest, FillMatchesNextSampleBySample) {
  const Adsr a{0.003f, 0.05f, 0.3f, 0.02f};
  Envelope blocks(a, kSampleRate, 3000), single(a, kSampleRate, 3000);
  std::vector<float> out(blocks.Length());
  // Blocks of 37 samples end at arbitrary points within the ramps, so the envelope has to carry
  // its state from one Fill to the next. The last block is cut to what remains.
  for (size_t i = 0; i < out.size(); i += 37)
    blocks.Fill(out.data() + i, static_cast<int>(std::min<size_t>(37, out.size() - i)));
  for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], single.Next(), 1e-5f) << i;
}

// A note running past the end of a loop comes back in at its start: that is what makes it seamless.
TEST(SynthTest, LoopingCanvasWrapsTails) {
  Canvas loop(1.0, true);
  Canvas once(1.0, false);
  const Patch p{.wave = Wave::Sine, .amp = {0.005f, 0.1f, 1.0f, 0.05f}, .gain = 0.5f};
  // The note sounds from 0.9 to 1.2 s and its release ends near 1.25 s, so about a quarter of a
  // second lies past the one-second canvas.
  const Note n{.start = 0.9, .gate = 0.3, .hz = 440.0};
  Play(loop, p, n);
  Play(once, p, n);
  const long tenth = kSampleRate / 10;
  EXPECT_GT(Peak(loop.Left(), 0, 2 * tenth), 0.1f);
  EXPECT_EQ(Peak(once.Left(), 0, 2 * tenth), 0.0f);
  EXPECT_GT(Peak(once.Left(), 9 * tenth, 10 * tenth), 0.1f);
  // The wrapped tail is over by 0.25 s and the note starts at 0.9 s, so the stretch between must
  // be untouched.
  EXPECT_EQ(Peak(loop.Left(), 4 * tenth, 8 * tenth), 0.0f);
}

TEST(SynthTest, EchoRepeatsRoundTheLoop) {
  Canvas src(1.0, true);
  // The very short decay keeps the kick from ringing on into the stretch that is checked for
  // silence.
  Kick(src, 0.8, 1.0f, KickSound{.ampDecay = 0.01f});
  Canvas dst(1.0, true);
  Echo(dst, src, EchoSettings{.delay = 0.3, .feedback = 0.5f, .taps = 1, .mix = 1.0f, .pingPong = false});
  // The single repeat lands at 1.1 s, which in a one-second loop is 0.1 s.
  const long tenth = kSampleRate / 10;
  EXPECT_GT(Peak(dst.Left(), tenth, tenth + tenth / 2), 0.05f);
  // This range includes 0.8 s, where the source kick sits: Echo adds only the repeats to its
  // destination, not the dry sound.
  EXPECT_LT(Peak(dst.Left(), 3 * tenth, 10 * tenth), 1e-6f);
}

// Mixing a bus in with its echoes, without a copy of it, sounds exactly like echoing a copy and
// mixing that in.
TEST(SynthTest, MixWithEchoMatchesEchoThenMix) {
  for (const bool loop : {true, false})
    for (const bool pingPong : {true, false}) {
      SCOPED_TRACE(testing::Message() << "loop " << loop << " ping-pong " << pingPong);
      const EchoSettings echo{
          .delay = 0.21, .feedback = 0.5f, .taps = 3, .mix = 0.4f, .toneHz = 3000.0f, .pingPong = pingPong};
      Canvas bus(1.0, loop);
      // With a delay of 0.21 s the three repeats of this kick fall at 0.91, 1.12 and 1.33 s, so
      // the last two wrap on a loop and are cut on a one-shot.
      Kick(bus, 0.7, 1.0f);
      Snare(bus, 0.1, 0.8f);
      Canvas expected(1.0, loop), actual(1.0, loop);
      // Both targets start with the same sound in them, so a mix that overwrote instead of adding
      // would show.
      Kick(expected, 0.3, 0.5f);
      Kick(actual, 0.3, 0.5f);
      // The copy supplies the dry sound and Echo adds the repeats to it, reading from the
      // untouched bus.
      Canvas echoed = bus;
      Echo(echoed, bus, echo);
      expected.Mix(echoed, 0.8f);
      MixWithEcho(actual, bus, 0.8f, echo);
      for (long i = 0; i < expected.Frames(); ++i) {
        ASSERT_NEAR(actual.Left()[static_cast<size_t>(i)], expected.Left()[static_cast<size_t>(i)], 1e-5f) << i;
        ASSERT_NEAR(actual.Right()[static_cast<size_t>(i)], expected.Right()[static_cast<size_t>(i)], 1e-5f) << i;
      }
    }
}

// The seam measure used on the game's loops: the step from the last frame to the first, against
// the 99th percentile of all steps.
struct SeamCheck {
  int seam;
  int p99;
};
// Looks at the left channel only, the even samples. The clip needs at least two frames, or there
// are no steps to pick from.
SeamCheck MeasureSeam(const engine::AudioClip& clip) {
  const size_t frames = clip.samples.size() / 2;
  std::vector<int> steps;
  for (size_t f = 1; f < frames; ++f) steps.push_back(std::abs(clip.samples[2 * f] - clip.samples[2 * (f - 1)]));
  // Only the element at this index has to be in its sorted place, so a full sort is not needed.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  return {std::abs(clip.samples[0] - clip.samples[2 * (frames - 1)]), steps[steps.size() * 99 / 100]};
}

// Without drums to hide it, a tail cut at the end of a loop is plain to see; wrapped, it is not there.
TEST(SynthTest, SongLoopHasNoSeamWhereACutWouldShow) {
  Song song;
  song.bpm = 120.0;
  song.bars = 2;
  song.chords = ParseChords("C G");
  const Patch pad{.wave = Wave::Saw,
                  .unison = 3,
                  .detuneCents = 12.0f,
                  .width = 0.8f,
                  .amp = {0.05f, 0.3f, 0.8f, 0.4f},
                  .cutoffHz = 1500.0f,
                  .gain = 0.2f};
  const Patch lead{.wave = Wave::Square, .amp = {0.005f, 0.2f, 0.6f, 0.2f}, .cutoffHz = 3000.0f, .gain = 0.2f};
  // Renders the same two bars, 4 s at 120 bpm, with only the loop flag changed, so a difference at
  // the seam comes from the wrapping.
  auto render = [&](bool loop) {
    Canvas c(song.Seconds(), loop, 7);
    PlayPart(c, song, ParseNotes("* - - - - - - - - - - - - - - -"), Part{.patch = &pad, .octave = 3});
    Canvas l(song.Seconds(), loop, 8);
    PlayPart(l, song, ParseNotes("E5 - G5 - C6 - - - D6 - B5 - G5 - - -"), Part{.patch = &lead, .gateFraction = 1.0f});
    Echo(l, l, EchoSettings{.delay = song.StepSeconds() * 3});
    c.Mix(l, 1.0f);
    RemoveDc(c);
    return ToClip("loop", c);
  };
  const SeamCheck wrapped = MeasureSeam(render(true));
  EXPECT_LE(wrapped.seam, wrapped.p99);
  // Cut off, the last frame still carries sounding notes while the first begins from silence,
  // which makes a large step.
  const SeamCheck cut = MeasureSeam(render(false));
  EXPECT_GT(cut.seam, 2 * cut.p99) << "the measure must be able to see a cut tail";
}

TEST(SynthTest, PanIsEqualPower) {
  for (float pan : {-1.0f, -0.3f, 0.0f, 0.5f, 1.0f}) {
    const PanGains g = Pan(pan);
    // Equal power keeps the sum of the squared gains at 1, so equal gains in the middle are about
    // 0.707 each, not 0.5.
    EXPECT_NEAR(g.left * g.left + g.right * g.right, 1.0f, 1e-5f) << pan;
  }
  EXPECT_NEAR(Pan(-1.0f).right, 0.0f, 1e-6f);
  EXPECT_NEAR(Pan(1.0f).left, 0.0f, 1e-6f);
}

TEST(SynthTest, FastSinTracksSin) {
  float worst = 0.0f;
  for (int i = -2000; i <= 2000; ++i) {
    // Phase counts whole turns, not radians. The range runs to about 2 turns either way, so
    // negative phases and wrapping are covered.
    const float phase = static_cast<float>(i) / 997.0f;
    worst = std::max(worst, std::fabs(FastSin(phase) - static_cast<float>(std::sin(2.0 * kPi * phase))));
  }
  EXPECT_LT(worst, 0.002f);
}

TEST(SynthTest, ToClipNormalisesWithoutClipping) {
  Canvas c(0.1, false);
  c.Left()[10] = 5.0f;
  // The loudest sample sets the scale. It is right frame 20, which interleaves to index 2 * 20 + 1
  // = 41 and keeps its minus sign.
  c.Right()[20] = -7.0f;
  const engine::AudioClip clip = ToClip("x", c, -1.0f, 1.5f);
  EXPECT_EQ(clip.samples.size(), static_cast<size_t>(c.Frames()) * 2);
  int peak = 0;
  for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_NEAR(peak, 29204, 2);  // -1 dBFS
  EXPECT_EQ(clip.samples[41], -peak);

  // A silent canvas has no peak to scale up from, so it must come out as plain zeros.
  const engine::AudioClip silent = ToClip("quiet", Canvas(0.1, false), -1.0f);
  EXPECT_TRUE(std::all_of(silent.samples.begin(), silent.samples.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(SynthTest, RemoveDcOnALoopLeavesNoStepAtTheSeam) {
  Canvas c(0.5, true);
  for (long i = 0; i < c.Frames(); ++i) {
    // Half a second of 440 Hz is 220 whole cycles, so the sine already meets itself at the seam. A
    // filter started from rest would let the 0.3 offset through at the first frame and leave a
    // step there.
    c.Left()[i] = 0.3f + 0.2f * FastSin(static_cast<float>(i) * 440.0f / kSampleRate);
    c.Right()[i] = c.Left()[i];
  }
  RemoveDc(c);
  double mean = 0.0;
  for (float v : c.Left()) mean += v;
  EXPECT_NEAR(mean / static_cast<double>(c.Frames()), 0.0, 0.01);
  EXPECT_LT(std::fabs(c.Left().front() - c.Left().back()), 0.02f);
}

}  // namespace
