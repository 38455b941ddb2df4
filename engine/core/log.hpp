#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain diagnostic lines: stderr, and the trace when one is attached.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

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
