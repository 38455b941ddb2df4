// The three programs' command lines, as a user types them: help and version on standard
// output with status 0, a wrong option or value a short error and status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/build_settings.hpp"
#include "support/child_process.hpp"

namespace {

using testing_support::RunProcess;

// The first string is the name a program must print for itself, the second the path it is started
// from.
const std::vector<std::pair<std::string, std::string>> kPrograms = {
    {"shapegate", SHAPEGATE_GAME_PATH},
    {"shapegate-sim", SHAPEGATE_SIM_PATH},
    {"shapegate-content", SHAPEGATE_CONTENT_PATH},
};

// Counts line ends, so a last line without one is not counted. A result of 1 therefore means one
// finished line.
std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  // Taken from the build settings, so the test needs no change when the version does.
  const std::string version = game::BuildSettings::Get().VERSION_STRING;
  for (const auto& [name, path] : kPrograms) {
    const auto help = RunProcess({path, "--help"}, 30);
    EXPECT_EQ(help.exitCode, 0) << name;
    EXPECT_NE(help.stdoutText.find("Usage: " + name), std::string::npos) << name << help.stdoutText;
    EXPECT_NE(help.stdoutText.find("--version"), std::string::npos) << name;
    const auto shown = RunProcess({path, "--version"}, 30);
    EXPECT_EQ(shown.exitCode, 0) << name;
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // that the output begins with this text.
    EXPECT_EQ(shown.stdoutText.rfind(name + " " + version + " (build ", 0), 0u) << name << ": " << shown.stdoutText;
  }
}

TEST(CommandLine, TheSharedOptionsAreListedByEveryProgramThatTakesThem) {
  // shapegate-content is asked for --set alone; the other two programs must list all four options.
  const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
      {SHAPEGATE_GAME_PATH, {"--set NAME=VALUE", "--data-dir DIR", "--size WxH", "--verbose"}},
      {SHAPEGATE_SIM_PATH, {"--set NAME=VALUE", "--data-dir DIR", "--size WxH", "--verbose"}},
      {SHAPEGATE_CONTENT_PATH, {"--set NAME=VALUE"}},
  };
  for (const auto& [path, options] : rows) {
    const auto help = RunProcess({path, "--help"}, 30);
    for (const auto& option : options)
      EXPECT_NE(help.stdoutText.find(option), std::string::npos) << path << " " << option;
  }
}

struct WrongLine {
  std::string program;
  std::vector<std::string> args;
  std::string named;  // what the error names
};

TEST(CommandLine, AWrongLineIsAShortErrorWithStatusTwo) {
  // The text looked for isn't always the argument that was typed. --runs without --autoplay must
  // name the missing --autoplay, an empty line the missing SCENARIO, and an unknown subcommand
  // gets the usage line. Where two options clash, as --size and --landscape do, the row expects
  // the later one.
  const std::vector<WrongLine> rows = {
      {SHAPEGATE_GAME_PATH, {"--bogus"}, "--bogus"},
      {SHAPEGATE_GAME_PATH, {"--size", "12x34"}, "--size"},
      {SHAPEGATE_GAME_PATH, {"--size", "800x600", "--landscape"}, "--landscape"},
      {SHAPEGATE_GAME_PATH, {"--set", "=x"}, "--set"},
      {SHAPEGATE_GAME_PATH, {"--data-dir"}, "--data-dir"},
      {SHAPEGATE_GAME_PATH, {"--set", "BUILD_NUMBER=soon"}, "BUILD_NUMBER"},
      {SHAPEGATE_SIM_PATH, {"--bogus"}, "--bogus"},
      {SHAPEGATE_SIM_PATH, {"--autoplay", "--miss-rate", "2"}, "--miss-rate"},
      {SHAPEGATE_SIM_PATH, {"--runs", "3"}, "--autoplay"},
      {SHAPEGATE_SIM_PATH, {"--autoplay", "--difficulty", "Hard"}, "--difficulty"},
      {SHAPEGATE_SIM_PATH, {"--autoplay", "--set", "novalue"}, "--set"},
      {SHAPEGATE_SIM_PATH, {}, "SCENARIO"},
      {SHAPEGATE_CONTENT_PATH, {"check", "--bogus", "x.json"}, "--bogus"},
      {SHAPEGATE_CONTENT_PATH, {"lint", "x.json"}, "usage: shapegate-content check"},
      {SHAPEGATE_CONTENT_PATH, {"check", "--admin", "--gamedata", "x.json"}, "--gamedata"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> argv{row.program};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    const auto r = RunProcess(argv, 30);
    // The check for empty args matters for the row without arguments, where args[0] would read
    // past the end of the vector.
    const std::string shown = row.program + " " + (row.args.empty() ? "" : row.args[0]);
    EXPECT_EQ(r.exitCode, 2) << shown << "\n" << r.stderrText;
    EXPECT_NE(r.stderrText.find(row.named), std::string::npos) << shown << "\n" << r.stderrText;
    EXPECT_LE(LineCount(r.stderrText), 3u) << shown << "\n" << r.stderrText;
    // Errors stay off standard output, so a caller that reads it never takes an error for a
    // result.
    EXPECT_TRUE(r.stdoutText.empty()) << shown;
  }
}

// Outside input of every kind --set takes: what would hang the game (a menu that never comes,
// a run that never ends, a huge version text), crash it (text that is not UTF-8) or be taken
// silently (a bad number, an unknown name) is refused with one line and status 2.
TEST(CommandLine, ASetValueOutsideItsKindOrRangeIsRefusedInOneLine) {
  // 1e30 is a proper number and is refused for its size. The bytes ff and fe occur nowhere in
  // UTF-8, and c3 opens a two-byte character that is cut short here. The version text has 122880
  // bytes, far over the limit of 64 but still under the 131072 that Linux allows for one argument,
  // so the program does start and can refuse it.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"duration=nan", "needs a number"},
      {"duration=inf", "needs a number"},
      {"duration=1e30", "needs a number"},
      {"timeToMoveOnOneBlock=nan", "needs a number"},
      {"timeToMoveOnOneBlock=1e30", "needs a number"},
      {"numMaxOfCubeInScene=-3", "needs a whole number"},
      {"maxNumOfCubeInLine=100000000", "needs a whole number"},
      {"PICTURE_BUDGET_MIB=abc", "needs a whole number"},
      {"FIRETV=maybe", "needs true or false"},
      {"NO_SUCH_SETTING=1", "no build setting or scene value"},
      {"BANNER1_LINK=https://x.example/\xff\xfe", "needs UTF-8 text"},
      {"CONTENT_BASE_URL=http://127.0.0.1/\xc3", "needs UTF-8 text"},
      {"VERSION_STRING=" + std::string(120 * 1024, 'v'), "needs at most 64 bytes"},
      {"STORE_PAGE_URL=https://a.example/\nx", "control characters"},
  };
  for (const char* program : {SHAPEGATE_GAME_PATH, SHAPEGATE_SIM_PATH}) {
    for (const auto& [set, says] : rows) {
      // Without --autoplay the simulator would fail for want of a SCENARIO, also with status 2,
      // and the bad value might not be what was refused.
      const auto r = RunProcess({program, "--set", set, "--autoplay"}, 30);
      // Cut to 40 characters so that the huge version text doesn't flood a failure message.
      const std::string shown = std::string(program) + " --set " + set.substr(0, 40);
      EXPECT_EQ(r.exitCode, 2) << shown << "\n" << r.stderrText;
      EXPECT_NE(r.stderrText.find(says), std::string::npos) << shown << "\n" << r.stderrText;
      // Exactly one line, also for the value that contains a line break: echoing it raw would make
      // two.
      EXPECT_EQ(LineCount(r.stderrText), 1u) << shown << "\n" << r.stderrText;
    }
  }
  // A number given to an option of its own, not through --set. Every ordered comparison with nan
  // is false, so a check for too small or too large would let it through.
  const auto limit = RunProcess({SHAPEGATE_SIM_PATH, "--autoplay", "--run-limit", "nan"}, 30);
  EXPECT_EQ(limit.exitCode, 2);
  EXPECT_NE(limit.stderrText.find("--run-limit"), std::string::npos) << limit.stderrText;
}

}  // namespace
