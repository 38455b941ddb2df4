/*
 * Builds three looping tracks as audio clips from step patterns written as text, with the
 * instruments set up in place. Each track fills in its Song first, since the canvases take their
 * length from it, then plays the drums straight onto the mixdown's master, and bass, keys and lead
 * onto a bus apiece. Committing a bus adds it to the master and gives up its memory. The first
 * commit also fixes the drum level, so the drums have to be played before it. Patterns run from
 * one bar to the whole song, sixteen steps to a bar, and playing one throws unless it divides the
 * song evenly.
 */
#include "assets/music_tracks.hpp"

#include <string>

#include "assets/pattern.hpp"
#include "assets/synth.hpp"

namespace game::music {
namespace {

using namespace game::synth;

// Empty bars, for lanes that only play now and then.
std::string RestHits(int bars) { return std::string(static_cast<size_t>(bars) * 16, '.'); }
// One token and a space per step, because the note parser splits at whitespace: a run such as
// "...." would reach it as a single token and be refused.
std::string RestNotes(int bars) {
  std::string s;
  for (int i = 0; i < bars * 16; ++i) s += ". ";
  return s;
}
// A pattern written out `times` times, for lanes that change between a song's sections.
std::string Times(std::string_view pattern, int times) {
  // The space after each copy keeps the last token of one from running into the first of the next.
  std::string s;
  for (int i = 0; i < times; ++i) (s += pattern) += ' ';
  return s;
}

// A track's mixdown. The drum bus doubles as the master; every other bus is made when its part
// is played, mixed in at its level and freed at once, so synthesis holds the master, one bus and
// that bus's echo at most, not every bus of the track side by side.
class Mix {
 public:
  // Keeps only a reference to the song, so the song has to outlive the mix. Its tempo and bar
  // count have to be set by now, because the master gets its length here.
  Mix(const Song& song, std::uint32_t seed) : song_(song), seed_(seed), master(song.Seconds(), true, seed) {}

  // Bus n (1 bass, 2 keys, 3 lead) of one loop's length, with its own noise.
  Canvas Bus(std::uint32_t n) const { return Canvas(song_.Seconds(), true, seed_ + n); }
  // Mixes a bus into the master at `level`, pumping with the kick first when `pumpDepth` > 0,
  // and frees it.
  void Commit(Canvas&& bus, float level, float pumpDepth = 0.0f, double recoverBeats = 0.0) {
    // The bus is changed in place before it is added, so the drums already on the master keep
    // their level. The recovery is given in beats and turned into seconds here: 0.4 beats at 104
    // BPM is about 0.23 s.
    if (pumpDepth > 0.0f) Pump(bus, song_.BeatSeconds(), pumpDepth, song_.BeatSeconds() * recoverBeats);
    // Has to come before the bus is added: scaling the master afterwards would turn this bus down
    // along with the drums.
    ScaleDrums();
    master.Mix(bus, level);
    // The parameter is only a reference to the caller's canvas, so without this move the samples
    // would stay allocated until the track function returns. The caller must not play on that
    // canvas again.
    Canvas freed = std::move(bus);
  }
  // The same for a bus heard with its echoes, made without a copy of the bus.
  void CommitWithEcho(Canvas&& bus, float level, const EchoSettings& echo) {
    ScaleDrums();
    MixWithEcho(master, bus, level, echo);
    Canvas freed = std::move(bus);
  }
  // Takes effect only before the first commit or Finish, since the level is applied once.
  void SetDrumLevel(float level) { drumLevel_ = level; }

  engine::AudioClip Finish(const char* name, float drive) {
    // Does nothing once a bus has been committed; it matters for a track made of drums alone.
    ScaleDrums();
    RemoveDc(master);
    return ToClip(name, master, -1.0f, drive);
  }

 private:
  void ScaleDrums() {
    // At the first call the master holds nothing but drums, which is why scaling the whole canvas
    // sets the drum level. Scaling again would also lower the buses added since.
    if (!scaled_) master.Scale(drumLevel_);
    scaled_ = true;
  }

  const Song& song_;
  std::uint32_t seed_;
  float drumLevel_ = 1.0f;
  bool scaled_ = false;

 public:
  Canvas master;  // the drums are played straight onto it
};

// The length is five times the decay, so a longer decay opens the hat: 0.012 s gives a 0.06 s
// tick, 0.06 s a 0.3 s wash. The sound is made anew for each hit.
void Hats(Canvas& c, const Song& song, std::string_view pattern, float decay, float pan, float gain) {
  const NoiseSound hat{.mode = FilterMode::HighPass,
                       .cutoffHz = 7500.0f,
                       .q = 0.8f,
                       .attack = 0.0005f,
                       .decay = decay,
                       .length = decay * 5.0f,
                       .pan = pan,
                       .gain = gain};
  PlayHits(c, song, ParseHits(pattern), [&](Canvas& cv, double t, float v) { NoiseHit(cv, t, v, hat); });
}

void Crash(Canvas& c, double start, float gain) {
  NoiseHit(c, start, 1.0f,
           NoiseSound{.mode = FilterMode::HighPass,
                      .cutoffHz = 4500.0f,
                      .q = 0.5f,
                      .attack = 0.001f,
                      .decay = 0.45f,
                      .length = 1.8f,
                      .stereo = true,
                      .gain = gain});
}

}  // namespace

// --- Easy: a sunny walk. Marimba tune over a soft pad, shaker and a lazy kick, gently swung.
// Thirty-two bars (over a minute before it comes round): the tune, a second tune over other
// chords, then both again sung by a flute above the marimba's echo. ---
engine::AudioClip Easy() {
  Song song;
  song.bpm = 104.0;
  song.bars = 32;
  // Odd steps come late by 12% of a step. A step at 104 BPM lasts about 0.144 s, so that is some
  // 17 ms.
  song.swing = 0.12;
  // Sixteen chords, one to a bar, so the list goes round twice and both halves of the track share
  // the same harmony.
  song.chords = ParseChords("F C Dm Bb Gm C Am Bb Dm Am Bb F Gm Am Bb C");
  Mix mix(song, 0xEA5E0001u);
  mix.SetDrumLevel(0.55f);

  const KickSound kick{.startHz = 125.0f,
                       .endHz = 50.0f,
                       .pitchDecay = 0.03f,
                       .ampDecay = 0.12f,
                       .click = 0.12f,
                       .drive = 1.0f,
                       .gain = 0.75f};
  PlayHits(mix.master, song, ParseHits("X....... x..x...."), Sample(0.6, [&](Canvas& c) { Kick(c, 0.0, 1.0f, kick); }));
  const Sample clap(0.35, [](Canvas& c) { Clap(c, 0.0, 1.0f, 0.3f); });
  PlayHits(mix.master, song, ParseHits("....x... ....x..o"), clap);
  // Seven empty bars and one with hits make 128 steps, so the fill falls in bars 8, 16, 24 and 32,
  // on top of the regular claps.
  PlayHits(mix.master, song, ParseHits(RestHits(7) + "..........x..xx."), clap);  // a fill into the top
  const NoiseSound shaker{.mode = FilterMode::BandPass,
                          .cutoffHz = 6500.0f,
                          .q = 0.9f,
                          .attack = 0.007f,
                          .decay = 0.025f,
                          .length = 0.09f,
                          .pan = 0.35f,
                          .gain = 0.2f};
  // Passed as a function instead of a sample, so each shake is synthesized on its own rather than
  // being one take repeated. The louder hits are on the odd steps, the ones the swing delays.
  PlayHits(mix.master, song, ParseHits("oxox oxox oxox oxoX"),
           [&](Canvas& c, double t, float v) { NoiseHit(c, t, v, shaker); });

  Canvas bass = mix.Bus(1);
  const Patch bassPatch{.wave = Wave::Triangle,
                        .subLevel = 0.5f,
                        .amp = {0.008f, 0.4f, 0.6f, 0.08f},
                        .cutoffHz = 900.0f,
                        .q = 0.6f,
                        .gain = 0.55f};
  // Digits are chord tones, read against the chord of the bar: over F at octave 2, 0 is note 41, 2
  // is the fifth at 48, and 3 wraps to the root an octave up at 53. One written bar therefore
  // follows all the chords.
  PlayPart(bass, song, ParseNotes("0 - - . . . 0 . 2 - . . 3 . 2 ."), Part{.patch = &bassPatch, .octave = 2});
  mix.Commit(std::move(bass), 0.9f, 0.125f, 0.4);

  Canvas keys = mix.Bus(2);
  const Patch pad{.wave = Wave::Saw,
                  .unison = 3,
                  .detuneCents = 14.0f,
                  .width = 0.9f,
                  .amp = {0.35f, 1.0f, 0.85f, 0.5f},
                  .cutoffHz = 850.0f,
                  .q = 0.5f,
                  .gain = 0.09f};
  // One star held for sixteen steps sounds the bar's whole chord. The gate of 0.92 lets go after
  // about 14.7 steps, before the next chord enters.
  PlayPart(keys, song, ParseNotes("* - - - - - - - - - - - - - - -"),
           Part{.patch = &pad, .octave = 3, .gateFraction = 0.92f});
  // A glockenspiel answering in the gaps of the tune's first half.
  const Patch bells{.wave = Wave::Sine,
                    .fmRatio = 3.5f,
                    .fmIndex = 1.2f,
                    .fmDecay = 0.15f,
                    .amp = {0.002f, 0.8f, 0.0f, 0.5f},
                    .cutoffHz = 5000.0f,
                    .q = 0.6f,
                    .gain = 0.1f};
  // Four bars of bells and four of rest, played four times over. Successive notes alternate
  // between pan 0.2 and 0.6.
  PlayPart(keys, song,
           ParseNotes(". . . . 4 . . . . . . . 3 . 2 . | . . . . 4 . . . . . . . 3 . 2 . | "
                      ". . . . 4 . . . . . . . 3 . 2 . | . . . . 4 . . . . . . . 3 . 2 . | " +
                      RestNotes(4)),
           Part{.patch = &bells, .octave = 5, .pan = 0.4f, .alternatePan = 0.2f, .gateFraction = 1.0f});
  mix.Commit(std::move(keys), 1.5f, 0.25f, 0.6);

  Canvas lead = mix.Bus(3);
  const Patch marimba{.wave = Wave::Sine,
                      .fmRatio = 4.0f,
                      .fmIndex = 1.0f,
                      .fmDecay = 0.035f,
                      .amp = {0.001f, 0.45f, 0.0f, 0.3f},
                      .cutoffHz = 4500.0f,
                      .q = 0.6f,
                      .gain = 0.34f};
  // Fixed pitches, not chord tones, so changing the chords does not move the tune with them. The
  // closing bar line and space matter because more notes are joined on: without them the last rest
  // would fuse with the next note into a token the parser refuses.
  const std::string tune =
      "A5 . C6 . . . A5 . G5 . F5 . . . C5 . | "
      "E5 . G5 . . . E5 . D5 . C5 . . . . . | "
      "F5 . A5 . . . F5 . E5 . D5 . . . A5 . | "
      "D6 . C6 . . . Bb5 . A5 . G5 . . . C5 . | "
      "G5 . Bb5 . . . A5 . G5 . D5 . . . F5 . | "
      "E5 . G5 . . . C6 . Bb5 . G5 . . . . . | "
      "A5 . C6 . . . E6 . D6 . C6 . . . A5 . | "
      "Bb5 . A5 . F5 . . . D5 . C5 . . . . . | ";
  // The second tune, over Dm Am Bb F Gm Am Bb C: lower, longer notes, a lift at the end.
  const std::string second =
      "F5 . . . A5 . . . D5 . . . . . F5 . | "
      "E5 . . . C5 . . . A4 . . . . . C5 . | "
      "D5 . F5 . Bb5 . . . A5 . G5 . F5 . . . | "
      "C5 . F5 . A5 . . . . . G5 . F5 . . . | "
      "G5 . . . Bb5 . . . D6 . . . C6 . Bb5 . | "
      "A5 . . . E5 . . . C6 . . . A5 . . . | "
      "Bb5 . A5 . G5 . F5 . D5 . F5 . Bb5 . . . | "
      "C6 . . . Bb5 . G5 . E5 . G5 . C6 . . . | ";
  PlayPart(lead, song, ParseNotes(tune + second + RestNotes(16)),
           Part{.patch = &marimba, .pan = -0.1f, .gateFraction = 1.0f});
  // The second time round a soft flute sings both tunes an octave up, the marimba resting.
  const Patch flute{.wave = Wave::Triangle,
                    .amp = {0.04f, 0.2f, 0.7f, 0.18f},
                    .cutoffHz = 3200.0f,
                    .q = 0.5f,
                    .vibratoCents = 12.0f,
                    .vibratoDelay = 0.2f,
                    .gain = 0.22f};
  // The rest comes first this time, so the flute enters at bar 17, where the chord list starts
  // over under the same notes. A one-step note sounds for 1.6 steps, most of the way to a
  // neighbour two steps on, which makes the line more connected.
  PlayPart(lead, song, ParseNotes(RestNotes(16) + tune + second),
           Part{.patch = &flute, .transpose = 12, .pan = 0.1f, .gateFraction = 1.6f});
  // The lead is not pumped. Its echo delay is three steps, about 0.43 s at 104 BPM.
  mix.CommitWithEcho(
      std::move(lead), 1.6f,
      EchoSettings{.delay = song.StepSeconds() * 3, .feedback = 0.45f, .taps = 4, .mix = 0.3f, .toneHz = 3000.0f});

  return mix.Finish("Music_Easy", 1.2f);
}

// --- Extreme: full tilt. Rolling octave bass, sixteenth supersaw arpeggio, hats on every step.
// Forty bars, a minute: the riff and a second verse that climbs higher, a bridge over other
// chords with the lead resting and the bells taking over, then both verses again on a brighter
// saw lead an octave up. ---
engine::AudioClip Extreme() {
  Song song;
  song.bpm = 156.0;
  song.bars = 40;
  // Forty chords for forty bars, so the list is gone through once: sixteen bars of verses, eight
  // of bridge, sixteen of verses. Adding or dropping one would shift the harmony under melodies
  // written in fixed pitches.
  song.chords = ParseChords(
      "Bm G D A Bm G D A Bm G D A Bm G D A "
      "Em G D A Em G A A "
      "Bm G D A Bm G D A Bm G D A Bm G D A");
  Mix mix(song, 0xE7E00001u);
  mix.SetDrumLevel(0.6f);

  const KickSound kick{.startHz = 180.0f,
                       .endHz = 50.0f,
                       .pitchDecay = 0.03f,
                       .ampDecay = 0.11f,
                       .click = 0.35f,
                       .drive = 1.8f,
                       .gain = 0.9f};
  PlayHits(mix.master, song, ParseHits("X...x...x...x... X...x...x...x.x."),
           Sample(0.6, [&](Canvas& c) { Kick(c, 0.0, 1.0f, kick); }));
  PlayHits(mix.master, song, ParseHits("....X.......X..."), Sample(0.35, [](Canvas& c) {
             Snare(c, 0.0, 1.0f, 0.45f);
             Clap(c, 0.0, 1.0f, 0.25f);
           }));
  // A snare run into every eighth bar.
  const Sample snare(0.3, [](Canvas& c) { Snare(c, 0.0, 1.0f, 0.4f); });
  PlayHits(mix.master, song, ParseHits(RestHits(7) + "........ o.o.xxXX"), snare);
  Hats(mix.master, song, "xoXo xoXo xoXo xoXo", 0.012f, 0.25f, 0.2f);
  // Open hats lift the second verses.
  const std::string lift = RestHits(8) + Times("..x. ..x. ..x. ..x.", 8);
  // Sixteen, eight and sixteen bars make the full forty, with open hats in bars 9 to 16 and 33 to
  // 40. The eight empty bars in the middle keep them out of the bridge.
  const std::string openHats = lift + RestHits(8) + lift;
  Hats(mix.master, song, openHats, 0.05f, -0.3f, 0.12f);
  // One hit and 127 empty steps put a crash at the start of bars 1, 9, 17, 25 and 33. The
  // pattern's velocity is ignored; the gain alone sets the level.
  PlayHits(mix.master, song, ParseHits("X" + std::string(127, '.')),
           [](Canvas& c, double t, float) { Crash(c, t, 0.16f); });
  // Riser over the last bar.
  const double bar = song.StepSeconds() * 16;
  // Placed by time instead of by pattern, one bar before the end: at 156 BPM a bar lasts about
  // 1.54 s, and the attack takes 95% of it. It ends at the loop point, where bar 1's crash answers
  // it when the track comes round.
  NoiseHit(mix.master, song.Seconds() - bar, 1.0f,
           NoiseSound{.mode = FilterMode::BandPass,
                      .cutoffHz = 500.0f,
                      .endCutoffHz = 9000.0f,
                      .q = 1.6f,
                      .attack = static_cast<float>(bar * 0.95),
                      .decay = 0.05f,
                      .length = static_cast<float>(bar),
                      .stereo = true,
                      .gain = 0.22f});

  Canvas bass = mix.Bus(1);
  const Patch bassPatch{.wave = Wave::Saw,
                        .subLevel = 0.5f,
                        .amp = {0.002f, 0.12f, 0.5f, 0.04f},
                        .cutoffHz = 320.0f,
                        .envAmountHz = 2200.0f,
                        .filterEnv = {0.001f, 0.09f, 0.0f, 0.04f},
                        .q = 2.0f,
                        .drive = 1.4f,
                        .gain = 0.36f};
  // Tones 0 and 3 are the root and, for these three-note chords, the root an octave higher, so a
  // single bar of text gives the octave bounce.
  PlayPart(bass, song, ParseNotes("0 . 3 . 0 . 3 . 0 . 3 . 0 . 3 ."), Part{.patch = &bassPatch, .octave = 2});
  mix.Commit(std::move(bass), 1.0f, 0.2f, 0.4);

  Canvas keys = mix.Bus(2);
  const Patch arp{.wave = Wave::Saw,
                  .unison = 3,
                  .detuneCents = 20.0f,
                  .width = 0.8f,
                  .amp = {0.001f, 0.12f, 0.0f, 0.05f},
                  .cutoffHz = 1200.0f,
                  .envAmountHz = 4000.0f,
                  .filterEnv = {0.001f, 0.08f, 0.0f, 0.05f},
                  .q = 1.2f,
                  .gain = 0.15f};
  // Sixteen one-step notes with no rests. Over Bm they begin 71, 74, 78, 74, 83, and tone 4 is the
  // third an octave up, 86. Successive notes swap between pan -0.3 and 0.3.
  PlayPart(keys, song, ParseNotes("0 1 2 1 3 2 1 2 0 1 2 1 3 2 4 3"),
           Part{.patch = &arp, .octave = 4, .alternatePan = 0.3f});
  const Patch pad{.wave = Wave::Saw,
                  .unison = 3,
                  .detuneCents = 18.0f,
                  .width = 1.0f,
                  .amp = {0.15f, 0.6f, 0.8f, 0.3f},
                  .cutoffHz = 1600.0f,
                  .q = 0.6f,
                  .gain = 0.08f};
  PlayPart(keys, song, ParseNotes("* - - - - - - - - - - - - - - -"),
           Part{.patch = &pad, .octave = 3, .gateFraction = 0.95f});
  mix.Commit(std::move(keys), 1.4f, 0.4f, 0.6);

  Canvas lead = mix.Bus(3);
  const Patch leadPatch{.wave = Wave::Pulse,
                        .pulseWidth = 0.35f,
                        .unison = 2,
                        .detuneCents = 10.0f,
                        .width = 0.4f,
                        .amp = {0.003f, 0.2f, 0.65f, 0.1f},
                        .cutoffHz = 2600.0f,
                        .envAmountHz = 3000.0f,
                        .filterEnv = {0.002f, 0.15f, 0.2f, 0.1f},
                        .vibratoCents = 22.0f,
                        .vibratoDelay = 0.12f,
                        .gain = 0.24f};
  // Sixteen bars, one to a row, shared by two lead sounds. The bar lines are checked when the part
  // is played: a row with a step too many or too few puts the next mark off a multiple of sixteen,
  // and the call throws. The bar line added at the end lets rests follow directly.
  const std::string verses = std::string(
                                 "F#5 - . F#5 . E5 . D5 - . E5 . F#5 - A5 - | "
                                 "B5 - . A5 . F#5 . D5 - . . . B4 . D5 . | "
                                 "A5 - . A5 . F#5 . A5 - . B5 . A5 - F#5 - | "
                                 "E5 - - - C#5 - . E5 . . A5 - . G5 F#5 E5 | "
                                 "F#5 - . F#5 . E5 . D5 - . E5 . F#5 - A5 - | "
                                 "B5 - . A5 . F#5 . D5 - . D6 . B5 . A5 . | "
                                 "A5 - . F#5 . A5 . D6 - . C#6 . B5 - A5 - | "
                                 "C#6 - - - B5 - A5 - E5 - . . C#5 . E5 . | "
                                 "B5 - - - A5 - F#5 - D5 - . . F#5 - . . | "
                                 "G5 - - - F#5 - D5 - B4 - . . D5 - . . | "
                                 "A5 - - - F#5 - A5 - D6 - . . C#6 - B5 - | "
                                 "C#6 - - - . . A5 - E5 - . . A5 - . . | "
                                 "D6 - . D6 . C#6 . B5 - . A5 . B5 - F#5 - | "
                                 "G5 - . A5 . B5 . D6 - . B5 . G5 - . . | "
                                 "F#5 - . A5 . D6 . F#6 - . E6 . D6 - C#6 - | "
                                 "E6 - - - C#6 - A5 - E5 - . . C#5 . E5 .") +
                             " | ";
  PlayPart(lead, song, ParseNotes(verses + RestNotes(24)), Part{.patch = &leadPatch, .pan = 0.05f});
  // The bridge's bells, then the verses again on a bright saw an octave up.
  const Patch bells{.wave = Wave::Sine,
                    .fmRatio = 3.0f,
                    .fmIndex = 1.4f,
                    .fmDecay = 0.1f,
                    .amp = {0.002f, 0.3f, 0.0f, 0.2f},
                    .cutoffHz = 8000.0f,
                    .q = 0.6f,
                    .gain = 0.2f};
  // Sixteen bars of rest on either side put the eight written bars at 17 to 24, where the chords
  // run Em G D A Em G A A.
  PlayPart(lead, song,
           ParseNotes(RestNotes(16) +
                      "B5 . D6 . E6 . . . G6 . F#6 . E6 . D6 . | B5 . D6 . G6 . . . B6 . A6 . G6 . . . | "
                      "A5 . D6 . F#6 . . . A6 . G6 . F#6 . D6 . | C#6 . E6 . A6 . . . E6 . C#6 . A5 . . . | "
                      "B5 . E6 . G6 . . . B6 . A6 . G6 . E6 . | D6 . G6 . B6 . . . G6 . D6 . B5 . . . | "
                      "C#6 . E6 . A6 . . . C#7 . B6 . A6 . E6 . | A6 . E6 . C#6 . A5 . E5 . A5 . C#6 . E6 . | " +
                      RestNotes(16)),
           Part{.patch = &bells, .alternatePan = 0.4f, .gateFraction = 1.0f});
  const Patch bright{.wave = Wave::Saw,
                     .unison = 3,
                     .detuneCents = 14.0f,
                     .width = 0.7f,
                     .amp = {0.003f, 0.2f, 0.55f, 0.1f},
                     .cutoffHz = 2200.0f,
                     .envAmountHz = 2600.0f,
                     .filterEnv = {0.002f, 0.15f, 0.2f, 0.1f},
                     .vibratoCents = 18.0f,
                     .vibratoDelay = 0.12f,
                     .gain = 0.13f};
  // Twenty-four bars of rest bring the verses in at bar 25. Transposing by 12 lets one text serve
  // both leads: its F#5, note 78, sounds as 90.
  PlayPart(lead, song, ParseNotes(RestNotes(24) + verses), Part{.patch = &bright, .transpose = 12, .pan = -0.05f});
  mix.CommitWithEcho(
      std::move(lead), 1.2f,
      EchoSettings{.delay = song.StepSeconds() * 3, .feedback = 0.4f, .taps = 3, .mix = 0.28f, .toneHz = 4000.0f});

  return mix.Finish("Music_Extreme", 1.5f);
}

// --- Normal: bouncy pop. Offbeat chord stabs, clap on two and four, a hook that answers itself.
// Thirty-two bars, a minute: the hook twice over, the second time with a new answer above it,
// then a chorus over other chords that opens with the drums thinned out. ---
engine::AudioClip Normal() {
  Song song;
  song.bpm = 128.0;
  song.bars = 32;
  song.chords = ParseChords(
      "C G Am F C G F G C G Am F C G F G "
      "Am F C G Am F G G F G Em Am Dm F G G");
  Mix mix(song, 0x0A0A0001u);
  mix.SetDrumLevel(0.6f);

  const KickSound kick{.gain = 0.85f};
  // The chorus opens on a half-time kick and no clap for four bars.
  PlayHits(mix.master, song,
           ParseHits(Times("X...x...x...x...", 16) + Times("X.......x.......", 4) + Times("X...x...x...x...", 12)),
           Sample(0.75, [&](Canvas& c) { Kick(c, 0.0, 1.0f, kick); }));
  // The same 16, 4 and 12 bars as the kick's pattern, so the two lanes change together at bars 17
  // and 21. Moving one split means moving the other.
  PlayHits(mix.master, song, ParseHits(Times("....x.......x...", 16) + RestHits(4) + Times("....x.......x...", 12)),
           Sample(0.35, [](Canvas& c) { Clap(c, 0.0, 1.0f, 0.4f); }));
  // Fills in bars 4 and 8 of each eight, the second longer and building up. They also run through
  // the thinned opening of the chorus, in bar 20.
  PlayHits(mix.master, song, ParseHits(RestHits(3) + "............x.xx" + RestHits(3) + "........o.x.xxXX"),
           Sample(0.3, [](Canvas& c) { Snare(c, 0.0, 1.0f, 0.35f); }));
  Hats(mix.master, song, "xo.o xo.o xo.o xo.o", 0.012f, 0.3f, 0.16f);
  // Falls on the third step of each beat, the one the closed hats above leave empty, and is panned
  // to the opposite side.
  Hats(mix.master, song, "..x. ..x. ..x. ..x.", 0.06f, -0.25f, 0.14f);
  PlayHits(mix.master, song, ParseHits("X" + std::string(127, '.')),
           [](Canvas& c, double t, float) { Crash(c, t, 0.13f); });

  Canvas bass = mix.Bus(1);
  const Patch bassPatch{.wave = Wave::Saw,
                        .subLevel = 0.6f,
                        .amp = {0.003f, 0.25f, 0.55f, 0.05f},
                        .cutoffHz = 380.0f,
                        .envAmountHz = 1400.0f,
                        .filterEnv = {0.002f, 0.16f, 0.0f, 0.05f},
                        .q = 1.1f,
                        .gain = 0.42f};
  PlayPart(bass, song, ParseNotes("0 - . 0 . . 0 - . . 0 . 3 . 2 ."), Part{.patch = &bassPatch, .octave = 2});
  mix.Commit(std::move(bass), 1.0f, 0.175f, 0.4);

  Canvas keys = mix.Bus(2);
  const Patch stab{.wave = Wave::Saw,
                   .unison = 3,
                   .detuneCents = 16.0f,
                   .width = 0.7f,
                   .amp = {0.004f, 0.22f, 0.0f, 0.08f},
                   .cutoffHz = 900.0f,
                   .envAmountHz = 3200.0f,
                   .filterEnv = {0.003f, 0.14f, 0.0f, 0.08f},
                   .q = 0.9f,
                   .gain = 0.17f};
  PlayPart(keys, song, ParseNotes(". . * . . . * . . . * . . . * ."), Part{.patch = &stab, .octave = 4});
  const Patch pad{.wave = Wave::Saw,
                  .unison = 3,
                  .detuneCents = 20.0f,
                  .width = 0.9f,
                  .amp = {0.25f, 0.5f, 0.8f, 0.35f},
                  .cutoffHz = 1100.0f,
                  .q = 0.6f,
                  .gain = 0.08f};
  PlayPart(keys, song, ParseNotes("* - - - - - - - - - - - - - - -"),
           Part{.patch = &pad, .octave = 3, .gateFraction = 0.95f});
  // Bells join for the second half of each eight bars, above the hook.
  const Patch bells{.wave = Wave::Sine,
                    .fmRatio = 3.0f,
                    .fmIndex = 1.2f,
                    .fmDecay = 0.12f,
                    .amp = {0.002f, 0.35f, 0.0f, 0.2f},
                    .cutoffHz = 8000.0f,
                    .q = 0.6f,
                    .gain = 0.1f};
  // The bar line after the rests checks that they end at step 64. Tones 3 to 6 lie above the basic
  // triad: over C at octave 4 they are 72, 76, 79 and 84.
  PlayPart(keys, song,
           ParseNotes(RestNotes(4) + "| 3 . 4 . 5 . 4 . 3 . 4 . 5 . 6 . | 3 . 4 . 5 . 4 . 3 . 4 . 5 . 6 . | "
                                     "3 . 4 . 5 . 4 . 3 . 4 . 5 . 6 . | 3 . 4 . 5 . 4 . 6 . 5 . 4 . 3 ."),
           Part{.patch = &bells, .octave = 4, .alternatePan = 0.45f, .gateFraction = 1.0f});
  mix.Commit(std::move(keys), 1.5f, 0.35f, 0.6);

  Canvas lead = mix.Bus(3);
  const Patch leadPatch{.wave = Wave::Square,
                        .unison = 2,
                        .detuneCents = 8.0f,
                        .width = 0.3f,
                        .amp = {0.004f, 0.25f, 0.55f, 0.12f},
                        .cutoffHz = 2200.0f,
                        .envAmountHz = 3500.0f,
                        .filterEnv = {0.002f, 0.2f, 0.2f, 0.1f},
                        .q = 0.8f,
                        .vibratoCents = 18.0f,
                        .vibratoDelay = 0.18f,
                        .gain = 0.25f};
  // Sixteen bars of hook and sixteen of chorus fill the song, so the pattern plays once. The last
  // row needs no closing bar line, since the total length is checked against the song as well.
  PlayPart(lead, song,
           ParseNotes("G5 - . E5 . G5 . A5 - . G5 . E5 - . . | "
                      "D5 - . . B4 . D5 . G5 - - . D5 . . . | "
                      "C5 - . E5 . A5 . C6 - . B5 . A5 - . . | "
                      "A5 - . G5 . F5 . E5 - - - . . . . . | "
                      "G5 - . E5 . G5 . A5 - . G5 . E5 - . . | "
                      "D5 - . . B4 . D5 . G5 - - . A5 . B5 . | "
                      "C6 - . A5 . F5 . A5 - . C6 . D6 - . . | "
                      "B5 - . G5 . D5 . B5 - . A5 . G5 - . . | "
                      "E5 - . G5 . C6 . E6 - . D6 . C6 - . . | "
                      "B5 - . . G5 . D5 . G5 - - . A5 . B5 . | "
                      "C6 - . B5 . A5 . E5 - . A5 . C6 - . . | "
                      "A5 - . . F5 . A5 . C6 - - - . . . . | "
                      "G5 - . E5 . G5 . C6 - . B5 . G5 - . . | "
                      "D6 - . B5 . G5 . D6 - . C6 . B5 - . . | "
                      "C6 - . A5 . F5 . A5 - . C6 . F6 - . . | "
                      "D6 - . B5 . G5 . D5 - . . . G5 . . . | "
                      // The chorus, over Am F C G Am F G G | F G Em Am Dm F G G.
                      "E5 - - - . . C5 . E5 - . A5 - . . . | "
                      "F5 - . E5 . C5 . A4 - - - . . . . . | "
                      "G5 - - - . . E5 . G5 - . C6 - . . . | "
                      "B5 - . A5 . G5 . D5 - - - . . . . . | "
                      "A5 - . G5 . E5 . A5 - . B5 . C6 - . . | "
                      "C6 - . A5 . F5 . A5 - . G5 . F5 - . . | "
                      "D5 - . G5 . B5 . D6 - - - . . . . . | "
                      "B5 - . A5 . G5 . F5 - . D5 . B4 - . . | "
                      "A5 - - - F5 - . A5 . C6 . A5 - . . . | "
                      "B5 - - - G5 - . B5 . D6 . B5 - . . . | "
                      "G5 - . E5 . G5 . B5 - . G5 . E5 - . . | "
                      "A5 - . C6 . E6 . C6 - . A5 . E5 - . . | "
                      "F5 - . A5 . D6 . F6 - . E6 . D6 - . . | "
                      "C6 - . A5 . F5 . C6 - . D6 . C6 - . . | "
                      "B5 - . D6 . G6 . D6 - . B5 . G5 - . . | "
                      "D6 - . B5 . G5 . D5 - . . . G5 . . ."),
           Part{.patch = &leadPatch, .pan = -0.05f});
  // Three quarters of a beat, which is three steps: about 0.35 s at 128 BPM.
  mix.CommitWithEcho(
      std::move(lead), 1.2f,
      EchoSettings{.delay = song.BeatSeconds() * 0.75, .feedback = 0.4f, .taps = 4, .mix = 0.3f, .toneHz = 3500.0f});

  return mix.Finish("Music_Normal", 1.3f);
}

}  // namespace game::music
