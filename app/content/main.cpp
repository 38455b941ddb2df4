// shapegate-content: checks a content server file (the admin file or the game-data file) as the
// game would read it, before it goes on the server.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "startup/admin_file.hpp"
#include "startup/content_check.hpp"

namespace {

void Usage(std::FILE* out) {
  std::fputs(
      "usage: shapegate-content check [--admin | --gamedata] [--embedded] FILE\n"
      "  Reads FILE as the game reads the admin file or the game-data file and lists every\n"
      "  problem with its JSON path and what the game will do about it. For a game-data file\n"
      "  it also prints the speed progression of every difficulty and best-score case.\n"
      "  The kind of file is told from its members (or its name) unless given.\n"
      "  --embedded: FILE is the game's own admin copy (data/admin.json); its ${SETTING}\n"
      "  placeholders are filled in with this build's settings first, as the game does.\n"
      "exit status: 0 the game uses the file as it is, 1 it does not, 2 bad usage or unreadable file\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    Usage(stdout);
    return 0;
  }
  if (argc < 3 || std::string(argv[1]) != "check") {
    Usage(stderr);
    return 2;
  }
  game::content::CheckOptions options;
  std::string path;
  bool embedded = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--admin") options.kind = game::content::FileKind::Admin;
    else if (a == "--gamedata") options.kind = game::content::FileKind::GameData;
    else if (a == "--embedded") embedded = true;
    else if (!a.empty() && a[0] == '-' && a != "-") {
      std::fprintf(stderr, "shapegate-content: unknown option %s\n", a.c_str());
      Usage(stderr);
      return 2;
    } else if (path.empty()) path = a;
    else {
      std::fprintf(stderr, "shapegate-content: one file at a time\n");
      return 2;
    }
  }
  if (path.empty()) {
    Usage(stderr);
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "shapegate-content: cannot read %s\n", path.c_str());
    return 2;
  }
  // Far larger than any file the game would download: read a little past its limit only.
  constexpr std::size_t kReadLimit = 16u * 1024u * 1024u;
  std::string text(kReadLimit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kReadLimit) {
    std::fprintf(stderr, "shapegate-content: %s is larger than %zu bytes; no content file is that big\n", path.c_str(),
                 kReadLimit);
    return 1;
  }
  if (embedded) text = game::AdminFile::FillPlaceholders(text);
  options.fileName = path;
  const game::content::CheckResult result = game::content::Check(text, options);
  std::fputs(game::content::Report(result, path).c_str(), stdout);
  return result.ok() ? 0 : 1;
}
