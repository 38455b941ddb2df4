/*
 * Registers command-line options with CLI11, runs the parse, and turns NAME=VALUE pairs into
 * changes of the build settings or scene values. AddCommonOptions binds the chosen options to a
 * CommonOptions object, which must outlive the parse because the callbacks hold a reference to it.
 * ParseCommandLine then fills that object or yields an exit status. The parse only stores the
 * --set pairs; the program passes them to ApplySet afterwards, which finds a rule in kSettingRules
 * or falls back to a plain text rule, and changes nothing until Check has accepted the value.
 */
#include "common/common_options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/build_settings.hpp"
#include "core/daily_road.hpp"
#include "core/scene_values.hpp"

namespace app {
namespace {

// The window sizes a desktop can show sensibly.
constexpr int kMinSide = 160;
constexpr int kMaxSide = 8192;

// Each number has to end exactly where its part ends, the first at the 'x' and the second at the
// end of the text: 1280x720 passes, 1280x720p does not. The range is tested last, so 100x720
// returns false with width and height already overwritten.
bool ParseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* end = text.data() + text.size();
  auto [p1, e1] = std::from_chars(text.data(), text.data() + x, width);
  auto [p2, e2] = std::from_chars(text.data() + x + 1, end, height);
  return e1 == std::errc() && p1 == text.data() + x && e2 == std::errc() && p2 == end && width >= kMinSide &&
         height >= kMinSide && width <= kMaxSide && height <= kMaxSide;
}

// A bound as the player would write it: 60, 0.01.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::string VersionText(const std::string& program) {
  const auto& settings = game::BuildSettings::Get();
  return program + " " + settings.VERSION_STRING + " (build " + std::to_string(settings.BUILD_NUMBER) + ")";
}

void AddCommonOptions(CLI::App& cli, CommonOptions& options, unsigned which, const std::string& dataDirHelp) {
  // The text is built here, before the parse, so a --set VERSION_STRING on the same command line
  // does not change what --version prints. The name of `cli` has to be set before this call.
  cli.set_version_flag("--version", VersionText(cli.get_name()));
  // Each --set takes a single value, so a word that follows it is still read as a subcommand or
  // file name. The check runs before the callback and looks only at the shape of the pair, not at
  // whether the name exists.
  if (which & kSetOption)
    cli.add_option_function<std::vector<std::string>>(
           "--set",
           [&options](const std::vector<std::string>& pairs) {
             for (const auto& pair : pairs) {
               const auto eq = pair.find('=');
               // Splits at the first '=', so A=b=c gives the name A and the value b=c. The check
               // below has already refused a pair without '=', for which eq + 1 would wrap to 0.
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
              // An empty string is how a CLI11 validator accepts. NAME= with nothing after it
              // passes here; whether an empty value will do is left to ApplySet.
              return eq == std::string::npos || eq == 0
                         ? std::string("needs NAME=VALUE, e.g. CONTENT_BASE_URL=http://127.0.0.1:8000")
                         : std::string();
            },
            "", "NAME=VALUE"));
  if (which & kDataDirOption)
    cli.add_option("--data-dir", options.dataDir,
                   dataDirHelp.empty() ? "settings store folder (default: $XDG_DATA_HOME/shapegate)" : dataDirHelp)
        ->type_name("DIR");
  // The callback can ignore the result of ParseSize because the check has run the same function on
  // the same text, into scratch variables, before `options` is written.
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

// CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
// stand before the general one or --help would end as an error with status 2.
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

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  // char may be signed; without the cast a byte such as 0xE2 would be negative and pass for ASCII
  // in the c < 0x80 test.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  while (i < text.size()) {
    // The lead byte gives the number of continuation bytes, n, and the top bits of the code point;
    // each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    const unsigned char c = byte(i);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // C0 and C1 could only begin two-byte forms of code points below 0x80. They are left out of
      // this range, so the overlong test further down needs to look at n of 2 and 3 only.
      n = 1;
      cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07u;
    } else {
      return false;
    }
    // i + n is the index of the sequence's last byte, so a sequence cut off by the end of the text
    // is refused before anything past the end is read.
    if (i + n >= text.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// The returned function holds its own copies of the bounds and can be kept after this call. Like a
// CLI11 validator, it answers with an empty string to accept and a reason to refuse.
std::function<std::string(const std::string&)> FiniteIn(double low, double high) {
  return [low, high](const std::string& text) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", and a NaN would slip through both range comparisons,
    // hence isfinite. Comparing p with the end refuses trailing text such as 5s.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < low || v > high)
      return "needs a number from " + Number(low) + " to " + Number(high);
    return std::string();
  };
}

namespace {

// What each setting takes. Text: UTF-8 of at most `high` bytes, no control characters.
enum class Kind { Text, Whole, Number, Switch, Choice, Date };
// The bounds are inclusive. For Text only `high` is used, as a length in bytes; Switch, Choice and
// Date read neither.
struct SettingRule {
  const char* name;
  Kind kind;
  double low, high;
  const char* choices = nullptr;  // Kind::Choice: the words it takes, '|' between
};
constexpr double kUrlBytes = 2048;
// A scene value needs a row here: ApplySet refuses a name that has no row and that the build
// settings do not know either.
constexpr SettingRule kSettingRules[] = {
    // Build settings (texts not named here take kUrlBytes at most).
    {"VERSION_STRING", Kind::Text, 0, 64},
    {"BUILD_NUMBER", Kind::Whole, 0, 2147483647},
    {"PICTURE_BUDGET_MIB", Kind::Whole, 1, 1024},
    {"ANALYTICS_CONSENT", Kind::Choice, 0, 0, "ask|granted|denied"},
    // Scene values: the build switches and the scene's tuning.
    {"FIRETV", Kind::Switch, 0, 0},
    {"FIRSTRUNDEBUG", Kind::Switch, 0, 0},
    {"isAmazon", Kind::Switch, 0, 0},
    {"showSpeed", Kind::Switch, 0, 0},
    {"ReduceMotion", Kind::Switch, 0, 0},
    {"SERVERFOLDER", Kind::Text, 0, 64},
    {"duration", Kind::Number, 0, 60},
    {"loadingTimeLimit", Kind::Number, 0, 3600},
    {"timeToMoveOnOneBlock", Kind::Number, 0.01, 10},
    {"MSAA", Kind::Whole, 0, 16},
    {"numMaxOfCubeInScene", Kind::Whole, 1, 200},
    {"minNumOfCubeInLine", Kind::Whole, 1, 50},
    {"maxNumOfCubeInLine", Kind::Whole, 1, 50},
    {"PostIncrement", Kind::Whole, 1, 100000},
    // The day today's road is laid for, in place of the clock's (UTC) day.
    {"DAILY_DATE", Kind::Date, 0, 0},
};

std::string Check(const SettingRule& rule, const std::string& value) {
  switch (rule.kind) {
    case Kind::Text: {
      if (!IsUtf8(value)) return "needs UTF-8 text";
      if (static_cast<double>(value.size()) > rule.high) return "needs at most " + Number(rule.high) + " bytes";
      // Bytes of multi-byte characters are 0x80 and up. Compared as signed chars they would be
      // negative, and accented text would be refused as control characters.
      for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "needs text without control characters";
      return {};
    }
    case Kind::Whole: {
      // Parsing as an integer stops at the point of 12.5, which is therefore refused instead of
      // being cut to 12.
      long long v = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      if (ec != std::errc() || p != value.data() + value.size() || static_cast<double>(v) < rule.low ||
          static_cast<double>(v) > rule.high)
        return "needs a whole number from " + Number(rule.low) + " to " + Number(rule.high);
      return {};
    }
    case Kind::Number: return FiniteIn(rule.low, rule.high)(value);
    case Kind::Date: return game::DailyRoad::DayOf(value) ? std::string() : "needs a date YYYY-MM-DD (1970 or later)";
    case Kind::Switch:
      for (const char* word : {"true", "false", "1", "0", "on", "off", "True", "False"})
        if (value == word) return {};
      return "needs true or false";
    case Kind::Choice: {
      const std::string_view words = rule.choices;
      // For "ask|granted|denied" the words start at 0, 4 and 12. The last search finds no bar, min
      // turns npos into the length 18, and `at` becomes 19, which ends the loop.
      for (std::size_t at = 0; at <= words.size();) {
        const std::size_t bar = std::min(words.find('|', at), words.size());
        if (words.substr(at, bar - at) == value) return {};
        at = bar + 1;
      }
      std::string list(words);
      std::replace(list.begin(), list.end(), '|', ',');
      return "needs one of " + list;
    }
  }
  return {};
}

}  // namespace

bool ApplySet(const std::string& name, const std::string& value, std::string& error) {
  const SettingRule* rule = nullptr;
  for (const SettingRule& r : kSettingRules)
    if (name == r.name) rule = &r;
  auto& settings = game::BuildSettings::Get();
  // Every other build setting is a text (an address, an id, a token); Set knows their names.
  const SettingRule text{name.c_str(), Kind::Text, 0, kUrlBytes};
  if (!rule) {
    // Trying the name on a copy shows whether it is a build setting while the live settings keep
    // their value, which matters if Check then refuses the new one.
    game::BuildSettings probe = settings;
    if (!probe.Set(name, "")) {
      error = "no build setting or scene value has this name";
      return false;
    }
    // `text` is declared outside this block so that the pointer is still valid when Check reads
    // the rule.
    rule = &text;
  }
  if (std::string why = Check(*rule, value); !why.empty()) {
    error = why;
    return false;
  }
  // A name the build settings do not take is a scene value by now, since unknown names have been
  // turned away above.
  if (settings.Set(name, value)) return true;
  game::SceneValues::Set(name, value);
  return true;
}

}  // namespace app
