#include "assets/sound_bank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using game::SoundBank;
using Clip = std::shared_ptr<const engine::AudioClip>;

struct ClipLevels {
  int peak = 0;
  double rmsDb = -200.0;
  double dcMean[2] = {0.0, 0.0};
};

ClipLevels Measure(const engine::AudioClip& clip) {
  ClipLevels m;
  double sumSq = 0.0;
  double sum[2] = {0.0, 0.0};
  const auto pcm = clip.Pcm();
  for (size_t i = 0; i < pcm.size(); ++i) {
    const int s = pcm[i];
    m.peak = std::max(m.peak, std::abs(s));
    sumSq += static_cast<double>(s) * s;
    sum[i % 2] += s;
  }
  const double n = static_cast<double>(pcm.size());
  m.rmsDb = 20.0 * std::log10(std::sqrt(sumSq / n) / 32768.0 + 1e-12);
  m.dcMean[0] = sum[0] / (n / 2);
  m.dcMean[1] = sum[1] / (n / 2);
  return m;
}

std::vector<Clip> AllClips(const SoundBank& bank) {
  std::vector<Clip> out;
  for (int i = 0; i < bank.MusicCount(); ++i) out.push_back(bank.Music(i));
  for (const Clip& c : bank.Effects()) out.push_back(c);
  return out;
}

struct Expected {
  const char* name;
  double minSeconds;
  double maxSeconds;
  double minRmsDb;  // "not silent" floor
  double peakDb = -1.0;
};

// Index i of the music table is the difficulty value i. Each a minute or more before it comes
// round, so a minute of menu or run never hears the loop start again.
const Expected kMusic[] = {
    {"Music_Easy", 60.0, 80.0, -24.0},
    {"Music_Extreme", 60.0, 80.0, -24.0},
    {"Music_Normal", 60.0, 80.0, -24.0},
};
const Expected kEffects[] = {
    {"FX_Start", 0.5, 1.5, -30.0},
    {"FX_DoorOK", 0.1, 0.3, -30.0},
    {"FX_DoorMiss", 0.4, 1.2, -30.0},
    {"FX_Reward", 0.5, 1.5, -30.0},
    {"FX_NewCharacter", 0.8, 2.0, -30.0},
    {"FX_Click", 0.01, 0.08, -30.0},
    // The shape tick is made soft: well under the other effects.
    {"FX_Shape", 0.02, 0.08, -40.0, -12.0},
    {"FX_DoorOK_1", 0.1, 0.3, -30.0},
    {"FX_DoorOK_2", 0.1, 0.3, -30.0},
    {"FX_DoorOK_3", 0.1, 0.3, -30.0},
    {"FX_DoorOK_4", 0.1, 0.3, -30.0},
    {"FX_DoorOK_5", 0.1, 0.3, -30.0},
    {"FX_DoorOK_6", 0.1, 0.3, -30.0},
    {"FX_DoorOK_7", 0.1, 0.3, -30.0},
    // The results sting: short, under the reward's level, the music rising under its tail.
    {"FX_Results", 1.0, 2.0, -34.0, -3.0},
};

void ExpectClip(const Clip& clip, const Expected& e) {
  ASSERT_NE(clip, nullptr) << e.name;
  EXPECT_EQ(clip->name, e.name);
  EXPECT_EQ(clip->sampleRate, 44100) << e.name;
  EXPECT_EQ(clip->channels, 2) << e.name;
  EXPECT_EQ(clip->Pcm().size() % 2, 0u) << e.name;
  EXPECT_GE(clip->Seconds(), e.minSeconds) << e.name;
  EXPECT_LE(clip->Seconds(), e.maxSeconds) << e.name;

  const ClipLevels m = Measure(*clip);
  EXPECT_LT(m.peak, 32767) << e.name;
  // Normalised to its level (about -1 dBFS for most).
  EXPECT_NEAR(20.0 * std::log10(m.peak / 32768.0), e.peakDb, 0.3) << e.name;
  EXPECT_GT(m.rmsDb, e.minRmsDb) << e.name;
  for (double dc : m.dcMean) EXPECT_LT(std::fabs(dc), 30.0) << e.name << " carries DC";
}

TEST(SoundBankTest, MusicFollowsTheDifficultyNumbering) {
  const SoundBank& bank = SoundBank::Get();
  ASSERT_EQ(bank.MusicCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectClip(bank.Music(i), kMusic[i]);
  }
}

TEST(SoundBankTest, EveryEffectExists) {
  const SoundBank& bank = SoundBank::Get();
  EXPECT_EQ(bank.Effects().size(), std::size(kEffects));
  for (const Expected& e : kEffects) {
    SCOPED_TRACE(e.name);
    ExpectClip(bank.Effect(e.name), e);
  }
}

// The strongest pitch between 1 and 2.4 kHz in the body of the chime's second note (left
// channel, Hann window, a 1 Hz grid): the pass chimes differ only in pitch, so this follows it.
double MainPitch(const engine::AudioClip& clip) {
  const auto pcm = clip.Pcm();
  const auto from = static_cast<std::size_t>(0.065 * clip.sampleRate);
  const auto to = std::min(pcm.size() / 2, static_cast<std::size_t>(0.15 * clip.sampleRate));
  const double n = static_cast<double>(to - from);
  double best = 0.0, bestHz = 0.0;
  for (double hz = 1000.0; hz <= 2400.0; hz += 1.0) {
    const double w = 2.0 * 3.14159265358979 * hz / clip.sampleRate;
    double re = 0.0, im = 0.0;
    for (std::size_t i = from; i < to; ++i) {
      const double k = static_cast<double>(i - from);
      const double v = pcm[i * 2] * (0.5 - 0.5 * std::cos(2.0 * 3.14159265358979 * k / n));
      re += v * std::cos(w * k);
      im += v * std::sin(w * k);
    }
    if (re * re + im * im > best) {
      best = re * re + im * im;
      bestHz = hz;
    }
  }
  return bestHz;
}

TEST(SoundBankTest, ThePassChimeClimbsASemitoneAStep) {
  const SoundBank& bank = SoundBank::Get();
  const Clip base = bank.Effect("FX_DoorOK");
  ASSERT_NE(base, nullptr);
  const double at0 = MainPitch(*base);
  for (int step = 1; step <= 7; ++step) {
    SCOPED_TRACE(step);
    const Clip up = bank.Effect("FX_DoorOK_" + std::to_string(step));
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(MainPitch(*up) / at0, std::pow(2.0, step / 12.0), 0.006);
    EXPECT_NEAR(up->Seconds(), base->Seconds(), 1e-9) << "the same chime, only higher";
  }
  EXPECT_EQ(bank.Effect("FX_DoorOK_8"), nullptr) << "a fifth up is the top";
}

TEST(SoundBankTest, UnknownNamesAndIndicesGiveNothing) {
  const SoundBank& bank = SoundBank::Get();
  for (const char* name : {"", "FX_Unknown", "fx_click", "FX_Click ", "Music_Easy"}) {
    EXPECT_EQ(bank.Effect(name), nullptr) << "'" << name << "'";
  }
  EXPECT_EQ(bank.Music(-1), nullptr);
  EXPECT_EQ(bank.Music(3), nullptr);
}

TEST(SoundBankTest, GetBuildsOnceAndKeepsTheClips) {
  const SoundBank& a = SoundBank::Get();
  const SoundBank& b = SoundBank::Get();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.Music(0).get(), b.Music(0).get());
  EXPECT_EQ(a.Effect("FX_DoorOK").get(), b.Effect("FX_DoorOK").get());
}

// The sounds the build put into the game are the synthesizer's, sample for sample: the same
// code makes them afresh, here as at build time, and they live in the program, not in memory of
// the process's own.
TEST(SoundBankTest, TheBuiltInSoundsAreWhatTheSynthesizerMakes) {
  const std::unique_ptr<SoundBank> fresh = SoundBank::Synthesize();
  const std::vector<Clip> builtIn = AllClips(SoundBank::Get());
  const std::vector<Clip> again = AllClips(*fresh);
  ASSERT_EQ(builtIn.size(), again.size());
  for (size_t i = 0; i < builtIn.size(); ++i) {
    SCOPED_TRACE(builtIn[i]->name);
    EXPECT_TRUE(builtIn[i]->samples.empty());
    EXPECT_FALSE(builtIn[i]->builtIn.empty());
    EXPECT_EQ(builtIn[i]->name, again[i]->name);
    EXPECT_EQ(builtIn[i]->sampleRate, again[i]->sampleRate);
    EXPECT_EQ(builtIn[i]->channels, again[i]->channels);
    EXPECT_TRUE(std::ranges::equal(builtIn[i]->Pcm(), again[i]->Pcm())) << "differs from a fresh synthesis";
  }
}

// The seam of a loop must look like any other moment of it: the step from the last sample to the
// first no bigger than the ordinary sample-to-sample steps (99th percentile).
TEST(SoundBankTest, MusicLoopsAreSeamless) {
  const SoundBank& bank = SoundBank::Get();
  for (int i = 0; i < bank.MusicCount(); ++i) {
    const engine::AudioClip& clip = *bank.Music(i);
    const auto pcm = clip.Pcm();
    const size_t frames = pcm.size() / 2;
    for (int ch = 0; ch < 2; ++ch) {
      std::vector<int> steps;
      steps.reserve(frames);
      for (size_t f = 1; f < frames; ++f) {
        steps.push_back(std::abs(pcm[2 * f + ch] - pcm[2 * (f - 1) + ch]));
      }
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      const int p99 = steps[steps.size() * 99 / 100];
      const int seam = std::abs(pcm[ch] - pcm[2 * (frames - 1) + ch]);
      EXPECT_LE(seam, p99) << clip.name << " channel " << ch;
      EXPECT_GT(p99, 0) << clip.name;
    }
  }
}

// One-shots start and end on silence, so they never click on or off.
TEST(SoundBankTest, EffectsStartAndEndQuietly) {
  for (const Clip& clip : SoundBank::Get().Effects()) {
    const auto pcm = clip->Pcm();
    const size_t n = pcm.size();
    for (int ch = 0; ch < 2; ++ch) {
      EXPECT_LE(std::abs(pcm[ch]), 30) << clip->name;
      EXPECT_LE(std::abs(pcm[n - 2 + ch]), 30) << clip->name;
    }
  }
}

// Set SHAPEGATE_WRITE_WAV_DIR to a folder to get every clip as a WAV file there, for listening.
void WriteWav(const engine::AudioClip& clip, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.Pcm().size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(clip.channels));
  u32(static_cast<std::uint32_t>(clip.sampleRate));
  u32(static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
  u16(static_cast<std::uint16_t>(clip.channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::int16_t s : clip.Pcm()) u16(static_cast<std::uint16_t>(s));
}

std::uint32_t ReadU32(const std::string& b, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Every clip as a WAV file: into SHAPEGATE_WRITE_WAV_DIR when it is set (to listen to them),
// otherwise into a temporary folder that is removed again.
TEST(SoundBankTest, WritesWavFiles) {
  const char* env = std::getenv("SHAPEGATE_WRITE_WAV_DIR");
  const bool keep = env != nullptr && *env != '\0';
  const std::filesystem::path dir = keep ? std::filesystem::path(env)
                                         : std::filesystem::temp_directory_path() /
                                               ("shapegate_sound_bank_test_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  for (const Clip& clip : AllClips(SoundBank::Get())) {
    const std::filesystem::path path = dir / (clip->name + ".wav");
    WriteWav(*clip, path);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44 + clip->Pcm().size() * 2) << path;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(ReadU32(bytes, 24), 44100u);
    EXPECT_EQ(ReadU32(bytes, 40), clip->Pcm().size() * 2);
    EXPECT_EQ(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44]) | (bytes[45] << 8)), clip->Pcm()[0]);
  }
  if (!keep) std::filesystem::remove_all(dir);
}

}  // namespace
