// shapegate-content: checks a content server file (the admin file or the game-data file) as the
// game would read it, before it goes on the server.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "common/common_options.hpp"
#include "startup/admin_file.hpp"
#include "startup/content_check.hpp"

namespace {

constexpr const char* kUsage = "usage: shapegate-content check [--admin | --gamedata] [--embedded] FILE";

}  // namespace

int main(int argc, char** argv) {
  game::content::CheckOptions options;
  app::CommonOptions common;
  std::string path;
  bool embedded = false, admin = false, gamedata = false;
  CLI::App cli("Checks a content server file (the admin file or the game-data file) as the game would read it.",
               "shapegate-content");
  cli.footer("exit status: 0 the game uses the file as it is, 1 it does not, 2 bad usage or unreadable file");
  app::AddCommonOptions(cli, common, app::kSetOption);
  auto* check = cli.add_subcommand(
      "check",
      "Reads FILE as the game reads the admin file or the game-data file and lists every problem with its JSON path "
      "and what the game will do about it. For a game-data file it also prints the speed progression of every "
      "difficulty and best-score case. The kind of file is told from its members (or its name) unless given.");
  auto* adminFlag = check->add_flag("--admin", admin, "FILE is an admin file");
  check->add_flag("--gamedata", gamedata, "FILE is a game-data file")->excludes(adminFlag);
  check->add_flag("--embedded", embedded,
                  "FILE is the game's own admin copy (data/admin.json): its ${SETTING} placeholders are filled in "
                  "with this build's settings (and --set) first, as the game does");
  check->add_option("FILE", path, "the file to check")->required();
  // Running the program without `check` is thereby a parse error and ends with status 2.
  cli.require_subcommand(1);
  // Only -1 means go on; 0 is a finished --help or --version, so the test has to be >= 0.
  if (const int status = app::ParseCommandLine(cli, argc, argv, kUsage); status >= 0) return status;
  // The pairs are applied in the order given and before the file is read, because the placeholders
  // of an --embedded file are filled from these settings. The first refused pair ends the run.
  for (const auto& [name, value] : common.sets) {
    std::string error;
    if (!app::ApplySet(name, value, error)) {
      std::fprintf(stderr, "shapegate-content: --set %s: %s\n", name.c_str(), error.c_str());
      return 2;
    }
  }
  // The two flags exclude each other, so at most one of these lines acts. With neither, `kind`
  // keeps its default.
  if (admin) options.kind = game::content::FileKind::Admin;
  if (gamedata) options.kind = game::content::FileKind::GameData;
  // Binary mode hands the check the file's exact bytes, without line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "shapegate-content: cannot read %s\n", path.c_str());
    return 2;
  }
  // Far larger than any file the game would download: read a little past its limit only.
  constexpr std::size_t kReadLimit = 16u * 1024u * 1024u;
  // The extra byte tells a file at the limit from a larger one: 16777216 bytes pass, 16777217 do
  // not.
  std::string text(kReadLimit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer leaves the stream in a failed state, which is expected here;
  // gcount still holds the number of bytes read, and the rest of the buffer is cut off.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kReadLimit) {
    std::fprintf(stderr, "shapegate-content: %s is larger than %zu bytes; no content file is that big\n", path.c_str(),
                 kReadLimit);
    return 1;
  }
  // The size limit has been applied to the file as stored, before the placeholders are replaced.
  if (embedded) text = game::AdminFile::FillPlaceholders(text);
  options.fileName = path;
  const game::content::CheckResult result = game::content::Check(text, options);
  std::fputs(game::content::Report(result, path).c_str(), stdout);
  return result.ok() ? 0 : 1;
}
