#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// The options every Shapegate program understands the same way, defined once here.
struct CommonOptions {
  // --set NAME=VALUE, in the order given.
  std::vector<std::pair<std::string, std::string>> sets;
  std::string dataDir;
  // --size WxH; 0 means the program's own default.
  int width = 0;
  int height = 0;
  bool verbose = false;
};

// Which of the common options a program takes (they are bit flags).
enum CommonOption : unsigned { kSetOption = 1u, kDataDirOption = 2u, kSizeOption = 4u, kVerboseOption = 8u };

// Adds --version and the chosen common options to `cli`.
void AddCommonOptions(CLI::App& cli, CommonOptions& options, unsigned which, const std::string& dataDirHelp = {});

// Parses the command line. Returns -1 to go on, otherwise the exit status: 0 after --help or
// --version, 2 after a short error on standard error (with `usage` when given).
int ParseCommandLine(CLI::App& cli, int argc, char** argv, const std::string& usage = {});

// Applies one --set to the build settings or the scene values. False, with `error` filled in,
// for a name that is neither, or a value that is not of the setting's kind and range (text that
// is not UTF-8 or too long, a number that is not finite or out of range, a switch that is not
// true or false).
bool ApplySet(const std::string& name, const std::string& value, std::string& error);

// Whether `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// A command-line check for a finite number in [low, high] (NaN and infinities refused).
std::function<std::string(const std::string&)> FiniteIn(double low, double high);

// "shapegate 1.11.17 (build 1110017)".
std::string VersionText(const std::string& program);

}  // namespace app
