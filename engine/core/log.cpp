/*
 * Sends log lines to stderr, as their level and the echo and verbose switches allow, and to the
 * one listener whatever their level. One mutex covers the echo flag, the listener and the writing,
 * while the verbose flag is atomic and read without it.
 */
#include "engine/core/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
Log::Listener& CurrentListener() {
  static Log::Listener listener;
  return listener;
}
bool& Echo() {
  static bool echo = true;
  return echo;
}
std::atomic<bool> g_verbose{false};
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text, bool notice) {
  // Delivery workers log too, so lines must not interleave.
  std::lock_guard lock(LogMutex());
  if (Echo() && (level != LogLevel::Info || notice || g_verbose)) {
    // A string_view need not end in a null, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  // Runs with the mutex held, so a listener must not log.
  if (CurrentListener()) CurrentListener()(level, text);
}

void Log::SetListener(Listener listener) {
  std::lock_guard lock(LogMutex());
  CurrentListener() = std::move(listener);
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(LogMutex());
  Echo() = echo;
}

void Log::SetVerbose(bool verbose) { g_verbose = verbose; }
bool Log::Verbose() { return g_verbose; }

}  // namespace engine
