// The operator's content checker, run as a process on files as they would go on the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace {

using testing_support::RunProcess;

// Runs the content tool's check command in a child process and compares its exit code and printed
// lines with a table of expectations. Each entry of kRows becomes one ContentTool case: the test
// builds a command line from it, runs the tool, cuts stdout into lines and looks up each expected
// one. A separate test feeds the tool command lines it must refuse. The cases share nothing but
// constants, so they can run in any order. The two folder strings must stay above kRows, which is
// built from them during static initialisation, in order of definition.
const std::string kFixtures = std::string(SHAPEGATE_SOURCE_DIR) + "/tests/fixtures/content/";
const std::string kData = std::string(SHAPEGATE_SOURCE_DIR) + "/data/";

// The rows fill this by position, so a field that is moved or inserted shifts the values of every
// row.
struct ToolRow {
  // Becomes the last part of the test's name, so it must be unique in the table and made only of
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> args;  // after "check"
  // In the rows, 0 means the file is used as it is, even with notes, 1 that it has problems or is
  // replaced by the embedded copy, and 2 that the file is not there.
  int exitCode;
  // Leading spaces count; order and further output do not. An empty list checks nothing on stdout.
  std::vector<std::string> lines;  // each printed as a whole line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ToolRow's namespace.
// Without it a failing case would show the row as raw bytes.
void PrintTo(const ToolRow& row, std::ostream* os) { *os << row.name; }

// A row quotes chosen lines, not the whole report: AdminProblems lists six problems while its last
// line counts 7, so that count also guards the one not quoted. A new problem in a fixture
// therefore changes its count line too.
const ToolRow kRows[] = {
    // The game's own copies are fine, and the speed steps are those the rules give them.
    {"EmbeddedGameData",
     {kData + "gamedata.json"},
     0,
     {"  Easy: start 0.38; 3 \u2192 0.36, 10 \u2192 0.34, 20 \u2192 0.31, 30 \u2192 0.27, 40 \u2192 0.24, "
      "50 \u2192 0.22, 75 \u2192 0.2, 100 \u2192 0.18, 300 \u2192 0.16",
      "  Normal, best below 10: start 0.34; 3 \u2192 0.32, 10 \u2192 0.3, 20 \u2192 0.27, 30 \u2192 0.23, "
      "40 \u2192 0.2, 50 \u2192 0.18, 75 \u2192 0.16, 100 \u2192 0.14, 300 \u2192 0.13",
      "  Normal, best 10 to 19: start 0.32; 3 \u2192 0.32, 10 \u2192 0.3, 20 \u2192 0.27, 30 \u2192 0.23, "
      "40 \u2192 0.2, 50 \u2192 0.18, 75 \u2192 0.16, 100 \u2192 0.14, 300 \u2192 0.13",
      "  Normal, best 20 or more: start 0.34; 10 \u2192 0.32, 20 \u2192 0.3, 30 \u2192 0.27, 40 \u2192 0.24, "
      "50 \u2192 0.22, 70 \u2192 0.2, 100 \u2192 0.18, 300 \u2192 0.16",
      "  Extreme: start 0.17; 25 \u2192 0.16, 50 \u2192 0.14, 75 \u2192 0.12",
      "OK: the game uses this file as it is."}},
    {"EmbeddedAdmin", {"--embedded", kData + "admin.json"}, 0, {"OK: the game uses this file as it is."}},

    // Every problem with its path and what the game does.
    {"AdminProblems",
     {kFixtures + "admin_problems.json"},
     1,
     {"  problem  Features[0].ServerMaintenance: \"maybe\" is neither \"on\" nor \"off\"; only \"on\" counts, so it "
      "reads as off",
      "  problem  Features[0].ForcedUpdate[0].Data: \"abc\" is not a number; reads as 0",
      "  problem  Features[0].Ads[0].BannersToShow: 1000000 is more than the 4 banners the game can show; it shows 4",
      "  problem  Features[0].Ads[0].Banners[0].bannerurl: \"javascript:alert(1)\" is not an http(s) link with a "
      "host; the banner opens nothing on phones and tablets",
      "  problem  Features[0].Ads[0].Banners[1].imageurl: \"file:///etc/passwd\" is not an http(s) link with a host; "
      "its picture download fails and the banner keeps the game's own picture",
      "  problem  Features[0].Ads[0].Banners[3]: missing (BannersToShow is 1000000); the banner has no link and its "
      "picture download fails",
      "7 problems: the game does not use this file as it is written."}},
    {"AdminWithoutAds",
     {kFixtures + "admin_no_ads.json"},
     1,
     {"  problem  (file): the file has no \"Ads\" entry; the game uses its embedded copy instead and hides what "
      "depends on server content",
      "NOT USED: the game falls back to its embedded copy."}},
    {"GameDataProblems",
     {kFixtures + "gamedata_problems.json"},
     1,
     {"  problem  StartingScoreThreshold: \"10.9\" is not a whole number; reads as 10",
      "  problem  Speeds[1]: \"fast\" is not a number; reads as 0",
      "  problem  ExtremeSpeeds: missing; the table is empty",
      "  problem  EasySpeedMilestones: has 2 entries but EasySpeeds has 3; the rules need as many, so the steps from "
      "EasySpeeds[2] on never come",
      // The progression shows what the game makes of it: a step to 0 seconds, a table cut short.
      "  Easy: start 0.38; 3 \u2192 0.36 (the milestone table has no entry 2, so the speed stays)",
      "  Normal, best below 10: start 0.34; 3 \u2192 0, 10 \u2192 0.3", "  Extreme: no start speed",
      "5 problems: the game does not use this file as it is written."}},
    // Numbers written as JSON numbers read as the numbers: noted, and the file is used.
    {"GameDataWithNumbers",
     {kFixtures + "gamedata_numbers.json"},
     0,
     {"  note     Speeds[2]: written as a JSON number, not a string; reads as 0.3",
      "  Extreme: start 0.17; 25 \u2192 0.16", "OK: the game uses this file as it is."}},
    {"NotJson",
     {"--gamedata", kFixtures + "gamedata_not_json.txt"},
     1,
     {"NOT USED: the game falls back to its embedded copy."}},
    // A number past what a double holds is not JSON the game reads; a report, never an abort.
    {"NumberTooLargeForADouble",
     {kFixtures + "gamedata_huge_number.json"},
     1,
     {"NOT USED: the game falls back to its embedded copy."}},
    {"NoSuchFile", {kFixtures + "no_such_file.json"}, 2, {}},
};

// The newline is dropped and a final one adds no empty entry: "a\nb\n" gives "a" and "b", and
// empty text gives no lines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Has no state of its own; it only ties the tests to the row type.
class ContentTool : public ::testing::TestWithParam<ToolRow> {};

TEST_P(ContentTool, ReportsWhatTheGameWillDoAndExitsAccordingly) {
  const ToolRow& row = GetParam();
  std::vector<std::string> argv{SHAPEGATE_CONTENT_PATH, "check"};
  argv.insert(argv.end(), row.args.begin(), row.args.end());
  const auto r = RunProcess(argv, 30);
  // EXPECT rather than ASSERT, so that after a wrong exit code the missing lines are still
  // reported, each by itself.
  EXPECT_EQ(r.exitCode, row.exitCode) << r.stdoutText << r.stderrText;
  const auto printed = LinesOf(r.stdoutText);
  // Compares whole lines, so an expected text that is only part of a longer printed line counts as
  // missing.
  for (const auto& line : row.lines)
    EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << "missing: " << line << "\n"
                                                                              << r.stdoutText;
  // For the missing file, whose row expects no lines, this is the only check on the text.
  if (row.exitCode == 2) {
    EXPECT_FALSE(r.stderrText.empty());
  }
}

// The generator makes a failure readable by name, such as
// Files/ContentTool.ReportsWhatTheGameWillDoAndExitsAccordingly/NotJson, instead of by index.
INSTANTIATE_TEST_SUITE_P(Files, ContentTool, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ToolRow>& row) { return std::string(row.param.name); });

TEST(ContentToolUsage, AWrongCommandLineIsRefusedWithTheUsage) {
  // The first element spells out its type because the element type is deduced from it; the bare
  // braces after it then convert to the same vector.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"lint", kData + "gamedata.json"}, {"check"}, {"check", "--bogus", "x.json"}}) {
    // "check" is not added here, as a missing or unknown command is among the cases.
    std::vector<std::string> argv{SHAPEGATE_CONTENT_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto r = RunProcess(argv, 30);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.stderrText.find("usage: shapegate-content check"), std::string::npos) << r.stderrText;
  }
}

}  // namespace
