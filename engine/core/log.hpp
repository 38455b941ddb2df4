#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain diagnostic lines: the trace (and any listener) gets every one; the console (stderr) gets
// warnings, errors and the few information lines a player can act on (Notice), and every line
// with --verbose.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  // An information line the player sees without --verbose (a file the game went without, no
  // sound device, a screenshot saved).
  static void Notice(std::string_view text) { Write(LogLevel::Info, text, true); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text, bool notice = false);

  // The runner mirrors log lines into its trace; tests may capture them.
  using Listener = std::function<void(LogLevel, std::string_view)>;
  static void SetListener(Listener listener);
  static void SetEchoToStderr(bool echo);
  // Whether the player asked for every diagnostic in full (--verbose); some expected failures
  // are one short line otherwise.
  static void SetVerbose(bool verbose);
  static bool Verbose();
  static const char* LevelName(LogLevel level);
};

}  // namespace engine
