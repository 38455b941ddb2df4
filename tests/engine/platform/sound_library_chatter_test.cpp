// What the sound library reports while a device is looked for is held back and can be read;
// afterwards the library prints as before, and nothing else on standard error is touched.
#include "engine/platform/sdl/sound_library_chatter.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

// Asks ALSA for a device it has never heard of: it reports "Unknown PCM ..." through its
// error hook. Returns false when ALSA is not installed.
bool AskAlsaForANameItDoesNotKnow() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return false;
  using Open = int (*)(void** pcm, const char* name, int stream, int mode);
  using Close = int (*)(void* pcm);
  auto open = reinterpret_cast<Open>(dlsym(alsa, "snd_pcm_open"));
  auto close = reinterpret_cast<Close>(dlsym(alsa, "snd_pcm_close"));
  void* pcm = nullptr;
  if (open && open(&pcm, "shapegate_no_such_device", 0, 0) == 0 && close) close(pcm);
  dlclose(alsa);
  return open != nullptr;
}

TEST(SoundLibraryChatter, HoldsBackTheSoundLibrarysReportsAndLetsThemThroughAfterwards) {
  testing::internal::CaptureStderr();  // what reaches the real standard error
  std::string held;
  bool asked = false;
  {
    SoundLibraryChatter chatter;
    asked = AskAlsaForANameItDoesNotKnow();
    std::fprintf(stderr, "the game's own line\n");
    held = chatter.Release();
    AskAlsaForANameItDoesNotKnow();
  }
  {
    SoundLibraryChatter dropped;
    AskAlsaForANameItDoesNotKnow();
  }
  const std::string passed = testing::internal::GetCapturedStderr();
  if (!asked) GTEST_SKIP() << "ALSA is not installed here";
  EXPECT_EQ(held.rfind("ALSA lib ", 0), 0u) << held;
  EXPECT_NE(held.find("Unknown PCM shapegate_no_such_device\n"), std::string::npos) << held;
  // The game's line went straight through; only the report after Release is on standard
  // error, the one while `dropped` held them was dropped with it.
  EXPECT_EQ(passed.rfind("the game's own line\n", 0), 0u) << passed;
  std::size_t reports = 0;
  for (std::size_t at = passed.find("Unknown PCM shapegate_no_such_device"); at != std::string::npos;
       at = passed.find("Unknown PCM shapegate_no_such_device", at + 1))
    ++reports;
  EXPECT_EQ(reports, 1u) << passed;
}

}  // namespace
}  // namespace engine
