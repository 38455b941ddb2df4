#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "assets/synth.hpp"

// A tiny step sequencer: songs are written as text on a grid of sixteenth notes.
//
// Note patterns are whitespace-separated tokens, one per step; "|" marks bars and is skipped.
//   C5  F#4  Bb3     a note (C4 is middle C)
//   C4+E4+G4         several notes at once
//   0  2  0+2        chord tones of the bar's chord, counted up from its root (0 root, 1 third...)
//   *                the bar's whole chord
//   -                hold the previous note one more step
//   .                rest
// A token may end in "!" (accent) or "?" (soft).
//
// Hit patterns are one character per step (spaces and "|" skipped):
//   X accent   x normal   o soft   . rest
namespace game::synth {

// MIDI number of a note name such as "C4", "F#3", "Bb5"; -1 if it is not one.
int NoteNumber(std::string_view name);

struct Step {
  int step = 0;    // where it starts in the pattern
  int length = 1;  // in steps
  std::vector<int> pitches;
  bool chordTones = false;  // pitches are chord-tone indices; wholeChord plays them all
  bool wholeChord = false;
  float velocity = 0.8f;
};

struct Pattern {
  int steps = 0;
  std::vector<Step> events;
  std::vector<int> barMarks;  // step count at each "|", checked against the song's bar length
};

// Throws std::invalid_argument on a token it does not know: a song typo should fail loudly.
Pattern ParseNotes(std::string_view text);
Pattern ParseHits(std::string_view text);

struct Chord {
  int root = 60;               // MIDI, octave 4
  std::vector<int> intervals;  // semitones above the root
  // The index-th chord tone counted up from the root in the given octave, wrapping into higher octaves.
  int Tone(int index, int octave) const;
};

// Chord symbols: C, Am, G7, Fmaj7, Dm7, Csus2, Gsus4, Cadd9, with # or b after the letter.
Chord ParseChord(std::string_view symbol);
std::vector<Chord> ParseChords(std::string_view text);  // space-separated, one per bar

struct Song {
  double bpm = 120.0;
  int bars = 4;
  int stepsPerBar = 16;
  std::vector<Chord> chords;  // one per bar, repeated if shorter
  double swing = 0.0;         // delay of the off sixteenths, as a fraction of a step

  int TotalSteps() const { return bars * stepsPerBar; }
  double StepSeconds() const { return 60.0 / bpm / 4.0; }
  double BeatSeconds() const { return 60.0 / bpm; }
  double Seconds() const { return StepSeconds() * TotalSteps(); }
  double StepTime(int step) const;
  const Chord& ChordAt(int step) const;
};

// How a note pattern is voiced.
struct Part {
  const Patch* patch = nullptr;
  int octave = 4;     // for chord tones
  int transpose = 0;  // semitones
  float pan = 0.0f;
  float alternatePan = 0.0f;  // successive notes swing this far left and right of pan
  float gateFraction = 0.85f;
  float gain = 1.0f;
};

// Plays the pattern over the whole song, repeating it when it is shorter. Throws std::invalid_argument
// when a "|" falls inside a bar or the pattern does not fit a whole number of times.
void PlayPart(Canvas& canvas, const Song& song, const Pattern& pattern, const Part& part);

using HitVoice = std::function<void(Canvas&, double start, float velocity)>;
void PlayHits(Canvas& canvas, const Song& song, const Pattern& pattern, const HitVoice& voice);
// The same with a pre-rendered drum sound, stamped at each hit's velocity.
void PlayHits(Canvas& canvas, const Song& song, const Pattern& pattern, const Sample& sample);

}  // namespace game::synth
