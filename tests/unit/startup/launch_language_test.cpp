// The loading screen and its stops in the player's language and text size, before the
// per-launch set-up has read the saved state: the stored choice, else the system's language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/settings_keys.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/text.hpp"
#include "startup/launch_language.hpp"
#include "support/launch_fixture.hpp"
#include "util/captions.hpp"

namespace {

using LanguageType = game::Util::LanguageType;

// The locale variables as a test sets them, put back as they were afterwards.
class Locale {
 public:
  // Copies each variable's current value before clearing it, then sets LC_ALL alone, so the
  // machine's own language can't reach a test. With a null argument all four stay unset, which is
  // the NoLocale row.
  explicit Locale(const char* lcAll) {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      // The value is copied into a string because the pointer from getenv may no longer be good
      // once the environment is changed on the next line.
      saved_[Index(name)] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(name);
    }
    if (lcAll) setenv("LC_ALL", lcAll, 1);
  }
  ~Locale() {
    for (const char* name : kNames) {
      const auto& v = saved_[Index(name)];
      // An empty optional means the variable did not exist. It is unset again rather than set to
      // an empty string, which would be a different environment.
      if (v)
        setenv(name, v->c_str(), 1);
      else
        unsetenv(name);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // Maps a name to its slot in saved_ by comparing text. Callers pass entries of kNames, so the
  // final return of 0 is not reached; any other name would share LANGUAGE's slot.
  static std::size_t Index(const char* name) {
    for (std::size_t i = 0; i < 4; ++i)
      if (std::string(kNames[i]) == name) return i;
    return 0;
  }
  std::optional<std::string> saved_[4];
};

// Returns the text of the first live object with this name that has a Text component. If there is
// none it returns a marker such as "<no Tagline>", so a failed comparison names the absent object.
std::string TextOf(startup_test::Launch& launch, const std::string& object) {
  for (const auto& o : launch.world().objects())
    if (!o->destroyed() && o->name() == object)
      if (const auto* t = o->GetComponent<engine::Text>()) return t->text;
  return "<no " + object + ">";
}

struct Case {
  const char* name;
  const char* locale;         // LC_ALL; null: none
  std::optional<int> stored;  // the saved Language (Languages numbering)
  LanguageType expected;
};

class LaunchLanguage : public testing::TestWithParam<Case> {};

TEST_P(LaunchLanguage, TheLoadingScreenAndItsStopsSpeakIt) {
  const Case& c = GetParam();
  // Declared before the launch, so the environment is set before the engine exists and is restored
  // only after the launch has been destroyed.
  Locale locale(c.locale);
  startup_test::Launch launch;
  launch.Setting("CONTENT_BASE_URL", "http://127.0.0.1:9");  // nothing listens: the stops' texts are built anyway
  if (c.stored) launch.engine().store().SetInt(game::keys::kLanguage, *c.stored);
  // Asked directly before Start, with only the store and the locale to go on. The checks after the
  // frames then show that the screen's objects agree with this answer.
  EXPECT_EQ(game::LaunchTextLanguage(launch.engine().store()), c.expected);
  launch.Start();
  launch.Frame();
  launch.Frame();
  EXPECT_EQ(TextOf(launch, "ProgressCaption"), game::captions::Text("loading.checking", c.expected));
  EXPECT_EQ(TextOf(launch, "Tagline"), game::captions::Text("loading.tagline", c.expected));
  // TextOf does not look at whether an object is active, so the texts of the stops can be read
  // without bringing the sequence to them.
  EXPECT_EQ(TextOf(launch, "MaintenanceMenuTitle"), game::captions::Text("maintenance.title", c.expected));
  EXPECT_EQ(TextOf(launch, "VersionMenuTitle"), game::captions::Text("update.title", c.expected));
  EXPECT_EQ(TextOf(launch, "ErrorMenuText"), game::captions::Text("error.text", c.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchLanguage,
    testing::Values(
        Case{"StoredGerman", "fr_FR.UTF-8", 4, LanguageType::GERMAN},     // the stored choice wins
        Case{"StoredEnglish", "pt_BR.UTF-8", 0, LanguageType::ENGLISH},
        Case{"StoredSpanish", nullptr, 1, LanguageType::SPANISH},
        Case{"SystemPortuguese", "pt_BR.UTF-8", std::nullopt, LanguageType::PORT},
        Case{"SystemFrench", "fr_CA", std::nullopt, LanguageType::FRENCH},
        Case{"SystemJapanese", "ja_JP.UTF-8", std::nullopt, LanguageType::ENGLISH},
        Case{"NoLocale", nullptr, std::nullopt, LanguageType::ENGLISH}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });
// clang-format on

TEST(LaunchTextSize, TheLoadingScreenTakesTheStoredTextSize) {
  startup_test::Launch launch;
  launch.engine().store().SetInt(game::keys::kTextScale, 150);
  launch.Start();
  launch.Frame();
  // The store holds a percentage: 150 becomes a factor of 1.5.
  EXPECT_FLOAT_EQ(engine::Text::TextScale(), 1.5f);
}

}  // namespace
