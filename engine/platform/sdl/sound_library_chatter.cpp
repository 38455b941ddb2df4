#include "engine/platform/sdl/sound_library_chatter.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#define SHAPEGATE_HAS_ALSA 1
#endif

namespace engine {
namespace {

constexpr std::size_t kMaxHeld = 64 * 1024;

std::mutex& HeldMutex() {
  static std::mutex m;
  return m;
}
std::string& Held() {
  static std::string held;
  return held;
}

#if SHAPEGATE_HAS_ALSA
// ALSA's error hook, as its library declares it; its own default prints "ALSA lib file:line:
// (function) message" to standard error, which is kept here line for line.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void HoldAlsaLine(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char message[1024];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(message, sizeof message, fmt, args);
  va_end(args);
  char text[1400];
  if (err != 0)
    std::snprintf(text, sizeof text, "ALSA lib %s:%i:(%s) %s: %s\n", file, line, function, message,
                  std::strerror(err < 0 ? -err : err));
  else
    std::snprintf(text, sizeof text, "ALSA lib %s:%i:(%s) %s\n", file, line, function, message);
  std::lock_guard lock(HeldMutex());
  if (Held().size() < kMaxHeld) Held() += text;
}

SetAlsaErrorHandler HandlerSetter(void* alsa) {
  return alsa ? reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
}
#endif

}  // namespace

SoundLibraryChatter::SoundLibraryChatter() {
#if SHAPEGATE_HAS_ALSA
  // The same library SDL loads for its ALSA driver, so the hook is the one it reports through;
  // not there, nothing of it can print.
  alsa_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (const auto set = HandlerSetter(alsa_)) set(&HoldAlsaLine);
#endif
}

SoundLibraryChatter::~SoundLibraryChatter() { Release(); }

std::string SoundLibraryChatter::Release() {
#if SHAPEGATE_HAS_ALSA
  if (alsa_) {
    if (const auto set = HandlerSetter(alsa_)) set(nullptr);  // ALSA's own printing again
    dlclose(alsa_);
    alsa_ = nullptr;
  }
#endif
  std::lock_guard lock(HeldMutex());
  std::string text;
  text.swap(Held());
  return text;
}

}  // namespace engine
