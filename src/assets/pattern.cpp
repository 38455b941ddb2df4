/*
 * Turns short texts into patterns of steps and plays them onto a canvas along a song. Parsing
 * yields events with a step, a length and either fixed pitches or chord tone numbers; the latter
 * become pitches only when played, from the chord of the bar they land in. Both ways of playing
 * first check that the pattern fits the song, then repeat it until the song is full. Unknown
 * notes, hits and chords, and patterns that do not fit, throw std::invalid_argument.
 */
#include "assets/pattern.hpp"

#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

namespace game::synth {
namespace {

int Semitone(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// The tokens are views into the text, so they are good only while it lives; the parsers copy out
// what they keep.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

bool IsIndex(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

[[noreturn]] void Fail(std::string_view what, std::string_view token) {
  throw std::invalid_argument(std::string(what) + ": '" + std::string(token) + "'");
}

}  // namespace

// Counts from C4 = 60, with a single-digit octave: Bb5 is (5 + 1) * 12 + 11 - 1 = 82. Anything
// else gives -1, which no valid name can produce, as the lowest, Cb0, is 11.
int NoteNumber(std::string_view name) {
  if (name.size() < 2) return -1;
  int semi = Semitone(name[0]);
  if (semi < 0) return -1;
  size_t i = 1;
  if (name[i] == '#') {
    ++semi;
    ++i;
  } else if (name[i] == 'b') {
    --semi;
    ++i;
  }
  // The length test comes first so that a name such as C#, with no octave, is refused before the
  // missing character is read.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  const int octave = name[i] - '0';
  return (octave + 1) * 12 + semi;
}

Pattern ParseNotes(std::string_view text) {
  Pattern p;
  for (std::string_view token : Tokens(text)) {
    if (token == "|") {
      p.barMarks.push_back(p.steps);
      continue;
    }
    float velocity = 0.8f;
    if (token.size() > 1 && (token.back() == '!' || token.back() == '?')) {
      velocity = token.back() == '!' ? 1.0f : 0.5f;
      token.remove_suffix(1);
    }
    if (token == ".") {
      ++p.steps;
      continue;
    }
    if (token == "-") {
      // Holds only a note that is still sounding; after a rest it is just another rest.
      if (!p.events.empty() && p.events.back().step + p.events.back().length == p.steps) ++p.events.back().length;
      ++p.steps;
      continue;
    }
    Step s;
    s.step = p.steps;
    s.velocity = velocity;
    if (token == "*") {
      s.chordTones = true;
      s.wholeChord = true;
    } else {
      std::string_view rest = token;
      while (true) {
        const size_t plus = rest.find('+');
        // Without a plus, find gives npos and the part is all that is left. C4+E4+G4 yields 60,
        // 64, 67; 0+C4 and C4+0 are both refused, because one flag covers the whole step.
        const std::string_view part = rest.substr(0, plus);
        if (IsIndex(part)) {
          if (!s.pitches.empty() && !s.chordTones) Fail("mixed notes and chord tones", token);
          s.chordTones = true;
          s.pitches.push_back(std::stoi(std::string(part)));
        } else {
          const int midi = NoteNumber(part);
          if (midi < 0 || s.chordTones) Fail("not a note", token);
          s.pitches.push_back(midi);
        }
        if (plus == std::string_view::npos) break;
        rest.remove_prefix(plus + 1);
      }
    }
    p.events.push_back(std::move(s));
    ++p.steps;
  }
  return p;
}

Pattern ParseHits(std::string_view text) {
  Pattern p;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == '|') {
      p.barMarks.push_back(p.steps);
      continue;
    }
    float velocity;
    switch (c) {
      case 'X': velocity = 1.0f; break;
      case 'x': velocity = 0.75f; break;
      case 'o': velocity = 0.4f; break;
      case '.': velocity = 0.0f; break;
      default: Fail("not a hit", std::string_view(&c, 1));
    }
    if (velocity > 0.0f) p.events.push_back(Step{.step = p.steps, .length = 1, .pitches = {}, .velocity = velocity});
    ++p.steps;
  }
  return p;
}

// The index counts up through the chord and wraps into the next octave: for C at octave 4, index 4
// is 60 + 4 + 12 = 76. It must not be negative. Only the root's pitch class is used, except that a
// chord with no intervals gives its root as it is, whatever the octave.
int Chord::Tone(int index, int octave) const {
  const int n = static_cast<int>(intervals.size());
  if (n == 0) return root;
  const int base = root % 12 + 12 * (octave + 1);
  return base + intervals[index % n] + 12 * (index / n);
}

Chord ParseChord(std::string_view symbol) {
  if (symbol.empty()) Fail("empty chord", symbol);
  int semi = Semitone(symbol[0]);
  if (semi < 0) Fail("not a chord", symbol);
  std::string_view quality = symbol.substr(1);
  if (!quality.empty() && (quality[0] == '#' || quality[0] == 'b')) {
    semi += quality[0] == '#' ? 1 : -1;
    quality.remove_prefix(1);
  }
  Chord c;
  // Folds Cb (-1) to 11 and B# (12) to 0, so the root stays within 60 to 71.
  c.root = 60 + (semi + 12) % 12;
  if (quality.empty())
    c.intervals = {0, 4, 7};
  else if (quality == "m")
    c.intervals = {0, 3, 7};
  else if (quality == "7")
    c.intervals = {0, 4, 7, 10};
  else if (quality == "m7")
    c.intervals = {0, 3, 7, 10};
  else if (quality == "maj7")
    c.intervals = {0, 4, 7, 11};
  else if (quality == "sus2")
    c.intervals = {0, 2, 7};
  else if (quality == "sus4")
    c.intervals = {0, 5, 7};
  else if (quality == "add9")
    c.intervals = {0, 4, 7, 14};
  else
    Fail("unknown chord quality", symbol);
  return c;
}

std::vector<Chord> ParseChords(std::string_view text) {
  std::vector<Chord> out;
  for (std::string_view token : Tokens(text)) {
    if (token != "|") out.push_back(ParseChord(token));
  }
  return out;
}

double Song::StepTime(int step) const {
  const double t = step * StepSeconds();
  return step % 2 == 1 ? t + swing * StepSeconds() : t;
}

const Chord& Song::ChordAt(int step) const {
  static const Chord kNone{60, {0, 4, 7}};
  if (chords.empty()) return kNone;
  // One chord per bar, going round when the list is shorter than the song: with sixteen chords and
  // sixteen steps to a bar, step 256 takes the first chord again.
  return chords[static_cast<size_t>(step / stepsPerBar) % chords.size()];
}

static void CheckFits(const Song& song, const Pattern& pattern) {
  for (int mark : pattern.barMarks) {
    if (mark % song.stepsPerBar != 0) {
      throw std::invalid_argument("bar line after step " + std::to_string(mark) + " is inside a bar");
    }
  }
  // Whole repeats only: 48 steps would leave 32 over in a song of 512, so that throws. An empty
  // pattern skips the test, which would divide by zero.
  if (pattern.steps > 0 && song.TotalSteps() % pattern.steps != 0) {
    throw std::invalid_argument("a pattern of " + std::to_string(pattern.steps) + " steps does not fit a song of " +
                                std::to_string(song.TotalSteps()));
  }
}

void PlayPart(Canvas& canvas, const Song& song, const Pattern& pattern, const Part& part) {
  CheckFits(song, pattern);
  if (pattern.steps <= 0 || part.patch == nullptr) return;
  // Notes come back again and again (a stab on every offbeat, the root in every bar): each
  // distinct one is synthesized once and stamped at its velocity.
  std::map<std::tuple<int, long, float>, Sample> rendered;
  const int total = song.TotalSteps();
  int count = 0;
  for (int base = 0; base < total; base += pattern.steps) {
    for (const Step& e : pattern.events) {
      const int at = base + e.step;
      if (at >= total) break;
      const Chord& chord = song.ChordAt(at);
      std::vector<int> pitches;
      if (e.wholeChord) {
        for (int i = 0; i < static_cast<int>(chord.intervals.size()); ++i)
          pitches.push_back(chord.Tone(i, part.octave));
      } else if (e.chordTones) {
        for (int index : e.pitches) pitches.push_back(chord.Tone(index, part.octave));
      } else {
        pitches = e.pitches;
      }
      // Counted per event, not per pitch, so the notes of a chord share a side.
      const float side = count++ % 2 == 0 ? -1.0f : 1.0f;
      Note n;
      n.gate = e.length * song.StepSeconds() * part.gateFraction;
      n.pan = part.pan + side * part.alternatePan;
      const long gateFrames = std::lround(n.gate * kSampleRate);
      for (int midi : pitches) {
        n.hz = MidiHz(midi + part.transpose);
        // Patch and transposition stay the same through a call, so the key leaves them out, and
        // velocity is applied only when stamping. The gate is rounded to whole frames so that
        // equal lengths compare equal.
        const auto key = std::make_tuple(midi, gateFrames, n.pan);
        auto it = rendered.find(key);
        if (it == rendered.end()) {
          // Each new sample takes its seed from the canvas's noise, so the order in which distinct
          // notes first appear decides which seed each gets.
          it = rendered
                   .emplace(key, Sample(
                                     NoteFrames(*part.patch, n), [&](Canvas& c) { Play(c, *part.patch, n); },
                                     canvas.Noise().NextU32()))
                   .first;
        }
        it->second.Stamp(canvas, song.StepTime(at), e.velocity * part.gain);
      }
    }
  }
}

// The voice is called once for each hit, with its time in seconds, swing included, and its
// velocity, so it can make a fresh sound each time.
void PlayHits(Canvas& canvas, const Song& song, const Pattern& pattern, const HitVoice& voice) {
  CheckFits(song, pattern);
  if (pattern.steps <= 0) return;
  const int total = song.TotalSteps();
  for (int base = 0; base < total; base += pattern.steps) {
    for (const Step& e : pattern.events) {
      const int at = base + e.step;
      if (at >= total) break;
      voice(canvas, song.StepTime(at), e.velocity);
    }
  }
}

void PlayHits(Canvas& canvas, const Song& song, const Pattern& pattern, const Sample& sample) {
  PlayHits(canvas, song, pattern, [&](Canvas& c, double t, float v) { sample.Stamp(c, t, v); });
}

}  // namespace game::synth
