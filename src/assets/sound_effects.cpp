/*
 * Synthesizes the one-shot effects: each function layers notes, drums and noise on a canvas, and
 * Finish turns the result into a clip. Finish scales to a fixed peak, so the gains inside an
 * effect set only the balance between its layers, not its loudness. Layers that need an echo of
 * their own go on a second canvas of the same length, which is mixed in afterwards. A canvas's
 * seeded generator feeds both noise and unison phases, so adding or reordering such calls changes
 * the random draws of the later ones on that canvas.
 */
#include "assets/sound_effects.hpp"

#include <cmath>
#include <initializer_list>

#include "assets/pattern.hpp"
#include "assets/synth.hpp"

namespace game::effects {
namespace {

using namespace game::synth;

// The offset goes first, so that the 10 ms fade ends on true zero; fading a signal that still had
// one would leave a thump. ToClip then scales to peakDb: the default -1 dB puts the loudest sample
// near 29204 of 32767.
engine::AudioClip Finish(const char* name, Canvas& canvas, float peakDb = -1.0f) {
  RemoveDc(canvas);
  FadeOut(canvas, 0.01);
  return ToClip(name, canvas, peakDb, 1.1f);
}

// The name must be one NoteNumber knows, as its -1 for anything else would go on to MidiHz like a
// pitch.
double Hz(const char* note) { return MidiHz(NoteNumber(note)); }

}  // namespace

engine::AudioClip Start() {
  Canvas c(1.15, false, 0x5A00F001u);
  // Air rushing up...
  NoiseHit(c, 0.0, 1.0f,
           NoiseSound{.mode = FilterMode::BandPass,
                      .cutoffHz = 300.0f,
                      .endCutoffHz = 7000.0f,
                      .q = 1.3f,
                      .attack = 0.45f,
                      .decay = 0.12f,
                      .length = 0.8f,
                      .gain = 0.3f});
  // ...under a quick climb up the major chord.
  const Patch pluck{.wave = Wave::Square,
                    .unison = 2,
                    .detuneCents = 8.0f,
                    .width = 0.3f,
                    .amp = {0.002f, 0.12f, 0.25f, 0.12f},
                    .cutoffHz = 1500.0f,
                    .envAmountHz = 5000.0f,
                    .filterEnv = {0.001f, 0.1f, 0.1f, 0.1f},
                    .gain = 0.22f};
  // The notes get their own canvas so that the echo repeats them and not the rushing air.
  Canvas notes(c.Frames(), false, 0x5A00F002u);
  const char* climb[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
  for (int i = 0; i < 6; ++i) {
    // The top note starts at 0.12 + 0.06 * 5 = 0.42 s and is held for 0.22 s, so the climb lands
    // instead of stopping short.
    const bool last = i == 5;
    Play(notes, pluck,
         Note{.start = 0.12 + 0.06 * i,
              .gate = last ? 0.22 : 0.05,
              .hz = Hz(climb[i]),
              .velocity = last ? 1.0f : 0.8f,
              .pan = i % 2 == 0 ? -0.35f : 0.35f});
  }
  // Source and target may be one canvas because Echo works from a filtered copy. The three repeats
  // come 0.09, 0.18 and 0.27 s late at 0.3, 0.135 and about 0.061, so the last note's tail is over
  // by about 1.03 s, inside the canvas.
  Echo(notes, notes, EchoSettings{.delay = 0.09, .feedback = 0.45f, .taps = 3, .mix = 0.3f, .toneHz = 5000.0f});
  c.Mix(notes, 1.0f);
  return Finish("FX_Start", c);
}

engine::AudioClip DoorOkAt(int semitones, const char* name) {
  // A soft-edged two-note chime that is gone before the next gate; it repeats all run long,
  // so its top is rounded off and its tail short.
  Canvas c(0.26, false, 0xD0000C01u);
  // Equal-tempered ratio: 7 semitones give about 1.498, which lifts the B5 to F#6. All three notes
  // are multiplied by it, so the chime keeps its intervals.
  const double up = std::pow(2.0, semitones / 12.0);
  // With no sustain the notes die away by themselves even while the gate is open, like something
  // struck.
  const Patch chime{.wave = Wave::Sine,
                    .fmRatio = 2.0f,
                    .fmIndex = 0.6f,
                    .fmDecay = 0.04f,
                    .amp = {0.003f, 0.16f, 0.0f, 0.07f},
                    .cutoffHz = 6000.0f,
                    .q = 0.6f,
                    .gain = 0.5f};
  Play(c, chime, Note{.start = 0.0, .gate = 0.05, .hz = Hz("B5") * up, .velocity = 0.8f, .pan = -0.1f});
  // Starts while the first note is still releasing, so the two join up. Gate and release end it at
  // 0.055 + 0.13 + 0.07 = 0.255 s, just inside the 0.26 s canvas; a longer gate or release would
  // be cut off.
  Play(c, chime, Note{.start = 0.055, .gate = 0.13, .hz = Hz("E6") * up, .velocity = 1.0f, .pan = 0.1f});
  // A whisper of octave shimmer on the second note.
  const Patch shimmer{.wave = Wave::Sine, .amp = {0.004f, 0.08f, 0.0f, 0.05f}, .gain = 0.12f};
  Play(c, shimmer, Note{.start = 0.055, .gate = 0.08, .hz = Hz("E7") * up, .velocity = 1.0f, .pan = 0.2f});
  return Finish(name, c);
}

engine::AudioClip DoorOk() { return DoorOkAt(0, "FX_DoorOK"); }

engine::AudioClip DoorOkStep(int semitones) {
  // SoundBank::Effect finds clips by these names, so they have to match the ones in
  // kEffectRecipes. Step 0 is the same sound as DoorOk.
  static const char* const kNames[kPassSteps] = {"FX_DoorOK",   "FX_DoorOK_1", "FX_DoorOK_2", "FX_DoorOK_3",
                                                 "FX_DoorOK_4", "FX_DoorOK_5", "FX_DoorOK_6", "FX_DoorOK_7"};
  // Out-of-range steps take the nearest end, which keeps the index inside kNames: -3 gives 0 and 9
  // gives 7.
  const int i = semitones < 0 ? 0 : semitones >= kPassSteps ? kPassSteps - 1 : semitones;
  return DoorOkAt(i, kNames[i]);
}

engine::AudioClip DoorMiss() {
  Canvas c(0.85, false, 0xD0000E01u);
  Kick(c, 0.0, 1.0f,
       KickSound{.startHz = 130.0f,
                 .endHz = 38.0f,
                 .pitchDecay = 0.05f,
                 .ampDecay = 0.14f,
                 .click = 0.4f,
                 .drive = 2.0f,
                 .gain = 0.9f});
  // The cutoff falls from 1800 to 300 Hz, so the impact dulls as it dies away.
  NoiseHit(c, 0.0, 1.0f,
           NoiseSound{.mode = FilterMode::LowPass,
                      .cutoffHz = 1800.0f,
                      .endCutoffHz = 300.0f,
                      .q = 0.8f,
                      .attack = 0.001f,
                      .decay = 0.07f,
                      .length = 0.3f,
                      .stereo = true,
                      .gain = 0.35f});
  // "Uh-oh": a short buzz, then a longer one sliding down and closing.
  const Patch buzz{.wave = Wave::Saw,
                   .unison = 2,
                   .detuneCents = 22.0f,
                   .width = 0.4f,
                   .amp = {0.004f, 0.5f, 0.75f, 0.1f},
                   .cutoffHz = 350.0f,
                   .envAmountHz = 2200.0f,
                   .filterEnv = {0.003f, 0.35f, 0.15f, 0.1f},
                   .q = 1.8f,
                   .drive = 1.8f,
                   .gain = 0.3f};
  Play(c, buzz, Note{.start = 0.02, .gate = 0.16, .hz = Hz("G3"), .endHz = Hz("F#3"), .velocity = 0.9f});
  // The pitch slides over the gate only, 17 semitones from D3 to A1, and the release holds A1. It
  // ends at 0.22 + 0.48 + 0.1 = 0.8 s, before Finish's fade begins at 0.84 s.
  Play(c, buzz, Note{.start = 0.22, .gate = 0.48, .hz = Hz("D3"), .endHz = Hz("A1"), .velocity = 1.0f});
  return Finish("FX_DoorMiss", c);
}

engine::AudioClip Reward() {
  Canvas c(1.15, false, 0x2E3A2D01u);
  // Harmonic FM (ratio 2) under a low-pass: bright without folding sidebands back down.
  const Patch bell{.wave = Wave::Sine,
                   .fmRatio = 2.0f,
                   .fmIndex = 0.7f,
                   .fmDecay = 0.08f,
                   .amp = {0.001f, 0.5f, 0.0f, 0.3f},
                   .cutoffHz = 9000.0f,
                   .q = 0.6f,
                   .gain = 0.3f};
  Canvas notes(c.Frames(), false, 0x2E3A2D02u);
  const char* run[] = {"G5", "C6", "E6", "G6", "C7", "E7"};
  // Each note is a little louder and further right: velocity goes from 0.7 to 1.0 and pan from
  // -0.5 to 0.5.
  for (int i = 0; i < 6; ++i) {
    Play(notes, bell,
         Note{.start = 0.045 * i,
              .gate = 0.08,
              .hz = Hz(run[i]),
              .velocity = 0.7f + 0.06f * static_cast<float>(i),
              .pan = -0.5f + 0.2f * static_cast<float>(i)});
  }
  // The top note again, as a ring, with a glitter of high noise.
  Play(notes, bell, Note{.start = 0.32, .gate = 0.3, .hz = Hz("C7"), .velocity = 0.8f});
  // The late repeats of the ring reach past the canvas's end: it may sound until 0.92 s and the
  // fourth repeat comes 0.44 s later. AddTaps drops what lies beyond, and Finish's fade smooths
  // the cut.
  Echo(notes, notes, EchoSettings{.delay = 0.11, .feedback = 0.5f, .taps = 4, .mix = 0.35f, .toneHz = 7000.0f});
  c.Mix(notes, 1.0f);
  NoiseHit(c, 0.05, 1.0f,
           NoiseSound{.mode = FilterMode::HighPass,
                      .cutoffHz = 9000.0f,
                      .q = 0.7f,
                      .attack = 0.15f,
                      .decay = 0.2f,
                      .length = 0.75f,
                      .stereo = true,
                      .gain = 0.06f});
  return Finish("FX_Reward", c);
}

engine::AudioClip NewCharacter() {
  Canvas c(1.7, false, 0xC4A2AC01u);
  // Vibrato waits 0.25 s. The short stabs are over after 0.09 + 0.18 = 0.27 s, so it is really
  // heard only on the held chord.
  const Patch brass{.wave = Wave::Saw,
                    .unison = 3,
                    .detuneCents = 12.0f,
                    .width = 0.6f,
                    .amp = {0.015f, 0.2f, 0.8f, 0.18f},
                    .cutoffHz = 700.0f,
                    .envAmountHz = 3200.0f,
                    .filterEnv = {0.03f, 0.25f, 0.4f, 0.15f},
                    .q = 0.8f,
                    .vibratoCents = 14.0f,
                    .vibratoDelay = 0.25f,
                    .gain = 0.2f};
  // Ta-ta-ta...
  for (int i = 0; i < 3; ++i) {
    // The third stab is louder to lead into the chord. The stabs are 0.13 s apart but ring for up
    // to 0.27 s, so they overlap and the last still sounds when the chord enters at 0.4 s.
    Play(c, brass, Note{.start = 0.13 * i, .gate = 0.09, .hz = Hz("G4"), .velocity = i == 2 ? 0.9f : 0.75f});
    Play(c, brass, Note{.start = 0.13 * i, .gate = 0.09, .hz = Hz("D4"), .velocity = 0.5f});
  }
  // ...taaa!
  const double hit = 0.4;
  for (const char* n : {"C4", "G4", "C5", "E5", "G5"}) {
    Play(c, brass, Note{.start = hit, .gate = 0.85, .hz = Hz(n), .velocity = 0.85f});
  }
  const Patch bass{.wave = Wave::Triangle, .subLevel = 0.5f, .amp = {0.005f, 0.5f, 0.7f, 0.2f}, .gain = 0.45f};
  Play(c, bass, Note{.start = hit, .gate = 0.85, .hz = Hz("C2")});
  Kick(c, hit, 1.0f, KickSound{.startHz = 110.0f, .endHz = 45.0f, .ampDecay = 0.2f, .gain = 0.7f});
  // This wash outlasts the chord: it ends at 0.4 + 1.25 = 1.65 s, close to the canvas's 1.7 s.
  NoiseHit(c, hit, 1.0f,
           NoiseSound{.mode = FilterMode::HighPass,
                      .cutoffHz = 4500.0f,
                      .q = 0.5f,
                      .attack = 0.001f,
                      .decay = 0.4f,
                      .length = 1.25f,
                      .stereo = true,
                      .gain = 0.12f});
  const Patch sparkle{.wave = Wave::Sine,
                      .fmRatio = 2.0f,
                      .fmIndex = 0.7f,
                      .fmDecay = 0.1f,
                      .amp = {0.001f, 0.4f, 0.0f, 0.25f},
                      .cutoffHz = 9000.0f,
                      .q = 0.6f,
                      .gain = 0.12f};
  const char* glitter[] = {"C6", "E6", "G6", "C7"};
  // The sparkles enter from 0.5 s on, after the chord's attack, and alternate between left and
  // right.
  for (int i = 0; i < 4; ++i) {
    Play(c, sparkle,
         Note{.start = hit + 0.1 + 0.07 * i, .gate = 0.1, .hz = Hz(glitter[i]), .pan = i % 2 == 0 ? -0.5f : 0.5f});
  }
  return Finish("FX_NewCharacter", c);
}

engine::AudioClip Click() {
  Canvas c(0.045, false, 0xC11C0001u);
  // Kick sounds for five times ampDecay, here 30 ms, so it is finished before Finish's fade starts
  // at 35 ms. A drive of 0 skips its soft clipping.
  Kick(c, 0.0, 1.0f,
       KickSound{.startHz = 2600.0f,
                 .endHz = 1500.0f,
                 .pitchDecay = 0.004f,
                 .ampDecay = 0.006f,
                 .click = 0.5f,
                 .drive = 0.0f,
                 .gain = 0.8f});
  return Finish("FX_Click", c);
}

engine::AudioClip Shape() {
  // Softer and lower than the menu click, so a quick run of taps patters rather than clacks;
  // it sits well under the music.
  Canvas c(0.05, false, 0x5A9E0001u);
  Kick(c, 0.0, 1.0f,
       KickSound{.startHz = 1300.0f,
                 .endHz = 900.0f,
                 .pitchDecay = 0.006f,
                 .ampDecay = 0.009f,
                 .click = 0.2f,
                 .drive = 0.0f,
                 .gain = 0.8f});
  // The peak of -12 dB, about 8231 of 32767, is what makes this quieter than Click at -1 dB.
  // Lowering the kick's gain would change nothing, since ToClip scales it back up.
  return Finish("FX_Shape", c, -12.0f);
}

engine::AudioClip Results() {
  // The run is over, the card comes up: three mallet notes falling down the chord, then the
  // chord itself, warm and settled rather than sad, so the next run is one tap away. It ends
  // soft, and the music rises under its tail.
  Canvas c(1.6, false, 0x5E5017A1u);
  const Patch mallet{.wave = Wave::Sine,
                     .fmRatio = 3.0f,
                     .fmIndex = 0.5f,
                     .fmDecay = 0.05f,
                     .amp = {0.002f, 0.35f, 0.0f, 0.2f},
                     .cutoffHz = 5000.0f,
                     .q = 0.6f,
                     .gain = 0.32f};
  Canvas notes(c.Frames(), false, 0x5E5017A2u);
  const char* fall[] = {"G5", "E5", "C5"};
  // The notes step from right to left, pan 0.3, 0 and -0.3, and soften from 0.9 to 0.74.
  for (int i = 0; i < 3; ++i)
    Play(notes, mallet,
         Note{.start = 0.13 * i,
              .gate = 0.1,
              .hz = Hz(fall[i]),
              .velocity = 0.9f - 0.08f * static_cast<float>(i),
              .pan = 0.3f - 0.3f * static_cast<float>(i)});
  Echo(notes, notes, EchoSettings{.delay = 0.15, .feedback = 0.35f, .taps = 3, .mix = 0.25f, .toneHz = 4000.0f});
  c.Mix(notes, 1.0f);
  // The chord, swelling in under the last note and dying away.
  const Patch pad{.wave = Wave::Triangle,
                  .unison = 2,
                  .detuneCents = 7.0f,
                  .width = 0.5f,
                  .amp = {0.08f, 0.5f, 0.35f, 0.5f},
                  .cutoffHz = 2200.0f,
                  .q = 0.5f,
                  .gain = 0.13f};
  // The last mallet note starts at 0.26 s, so it is heard alone for a moment. The pad's 0.08 s
  // attack then peaks at about 0.44 s.
  const double chord = 0.36;
  for (const char* n : {"C4", "E4", "G4", "C5"}) Play(c, pad, Note{.start = chord, .gate = 0.55, .hz = Hz(n)});
  const Patch bass{.wave = Wave::Sine, .amp = {0.01f, 0.5f, 0.4f, 0.45f}, .gain = 0.35f};
  Play(c, bass, Note{.start = chord, .gate = 0.5, .hz = Hz("C3")});
  // This must come before Finish, whose fade is meant to end on zero. The bass note C3, about 131
  // Hz, lies above the 60 Hz cutoff and keeps most of its level.
  RemoveDc(c, 60.0f);  // the bass's swell leaves an offset that a gentler filter lets through
  return Finish("FX_Results", c, -3.0f);
}

}  // namespace game::effects
