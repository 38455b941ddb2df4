#include "common/common_options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>

#include "core/build_settings.hpp"
#include "core/scene_values.hpp"

namespace app {
namespace {

// The window sizes a desktop can show sensibly.
constexpr int kMinSide = 160;
constexpr int kMaxSide = 8192;

bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* end = text.data() + text.size();
  auto [p1, e1] = std::from_chars(text.data(), text.data() + x, width);
  auto [p2, e2] = std::from_chars(text.data() + x + 1, end, height);
  return e1 == std::errc() && p1 == text.data() + x && e2 == std::errc() && p2 == end && width >= kMinSide &&
         height >= kMinSide && width <= kMaxSide && height <= kMaxSide;
}

}  // namespace

std::string VersionText(const std::string& program) {
  const auto& settings = game::BuildSettings::Get();
  return program + " " + settings.VERSION_STRING + " (build " + std::to_string(settings.BUILD_NUMBER) + ")";
}

void AddCommonOptions(CLI::App& cli, CommonOptions& options, unsigned which, const std::string& dataDirHelp) {
  cli.set_version_flag("--version", VersionText(cli.get_name()));
  if (which & kSetOption)
    cli.add_option_function<std::vector<std::string>>(
           "--set",
           [&options](const std::vector<std::string>& pairs) {
             for (const auto& pair : pairs) {
               const auto eq = pair.find('=');
               options.sets.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
             }
           },
           "override a build setting (CONTENT_BASE_URL, ...: the CMake name without SHAPEGATE_), a build "
           "switch (FIRETV=true) or a scene value (duration=2); repeatable")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false)
        ->check(CLI::Validator(
            [](const std::string& pair) {
              const auto eq = pair.find('=');
              return eq == std::string::npos || eq == 0
                         ? std::string("needs NAME=VALUE, e.g. CONTENT_BASE_URL=http://127.0.0.1:8000")
                         : std::string();
            },
            "", "NAME=VALUE"));
  if (which & kDataDirOption)
    cli.add_option("--data-dir", options.dataDir,
                   dataDirHelp.empty() ? "settings store folder (default: $XDG_DATA_HOME/shapegate)" : dataDirHelp)
        ->type_name("DIR");
  if (which & kSizeOption)
    cli.add_option_function<std::string>(
           "--size", [&options](const std::string& text) { ParseSize(text, options.width, options.height); },
           "a window (or screen) of that many points, " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
               " a side")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](const std::string& text) {
              int w = 0, h = 0;
              return ParseSize(text, w, h) ? std::string() : std::string("needs WIDTHxHEIGHT, e.g. 1280x720");
            },
            "", "WxH"));
  if (which & kVerboseOption)
    cli.add_flag("--verbose", options.verbose, "print every diagnostic in full, also for the default server");
}

int ParseCommandLine(CLI::App& cli, int argc, char** argv, const std::string& usage) {
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    return 0;
  } catch (const CLI::ParseError& e) {
    // Short, as users expect: what was wrong, how it is used, where the rest is.
    std::fprintf(stderr, "%s: %s\n", cli.get_name().c_str(), e.what());
    if (!usage.empty()) std::fprintf(stderr, "%s\n", usage.c_str());
    std::fprintf(stderr, "Run with --help for more information.\n");
    return 2;
  }
  return -1;
}

bool ApplySet(const std::string& name, const std::string& value, std::string& error) {
  if (game::BuildSettings::Get().Set(name, value)) return true;
  if (name == "BUILD_NUMBER") {
    error = "BUILD_NUMBER must be a whole number";
    return false;
  }
  game::SceneValues::Set(name, value);
  return true;
}

}  // namespace app
