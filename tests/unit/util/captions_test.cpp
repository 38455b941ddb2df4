// The caption table: English as the game has always shown it, every language complete.
#include "util/captions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using game::Util;
namespace captions = game::captions;

// The list is kept by hand and is not derived from the enum, so a new language has to be added
// here before the German-name loop below covers it.
constexpr Util::LanguageType kLanguages[] = {Util::LanguageType::ENGLISH, Util::LanguageType::FRENCH,
                                             Util::LanguageType::SPANISH, Util::LanguageType::GERMAN,
                                             Util::LanguageType::PORT};

TEST(Captions, EnglishIsWordForWordWhatTheScreensShow) {
  // Each row pairs a key with its exact English text, case and punctuation included, so a change
  // of wording in the table has to be made here too. A key that is in the table but not in this
  // list goes unnoticed by this test.
  const std::pair<const char*, const char*> english[] = {
      {"menu.play", "PLAY"},
      {"menu.easy", "EASY"},
      {"menu.extreme", "EXTREME"},
      {"menu.normal", "NORMAL"},
      {"menu.help", "HELP"},
      {"menu.settings", "SETTINGS"},
      {"menu.scores", "SCORES"},
      {"menu.moreGames", "MORE GAMES"},
      {"menu.followUs", "FOLLOW US"},
      {"help.title", "HOW TO PLAY"},
      {"common.close", "CLOSE"},
      {"common.on", "ON"},
      {"common.off", "OFF"},
      {"settings.title", "SETTINGS"},
      {"settings.soundOff", "TURN SFX OFF"},
      {"settings.soundOn", "TURN SFX ON"},
      {"settings.musicOff", "TURN MUSIC OFF"},
      {"settings.musicOn", "TURN MUSIC ON"},
      {"settings.colours", "COLOURS"},
      {"settings.language", "LANGUAGE"},
      {"settings.rate", "RATE THE GAME"},
      {"colours.title", "COLOURS"},
      {"languages.title", "LANGUAGE"},
      {"leaderboards.title", "LEADERBOARDS"},
      {"pause.title", "PAUSED"},
      {"pause.resume", "RESUME"},
      {"results.playAgain", "PLAY AGAIN"},
      {"results.menu", "MENU"},
      {"loading.tagline", "Match the shape. Pass the gate."},
      {"loading.checking", "Checking the server..."},
      {"loading.go", "Let's go!"},
      {"maintenance.title", "Back soon"},
      {"update.title", "New version available"},
      {"update.button", "Update"},
      {"error.title", "No connection"},
      {"error.button", "Close"},
  };
  for (const auto& [key, text] : english) EXPECT_EQ(captions::Text(key, Util::LanguageType::ENGLISH), text) << key;
  // This key stands apart from the list because its text takes an argument: "Esc" goes in and must
  // come out at the front of the hint.
  EXPECT_EQ(captions::Format("hud.pauseHint", "Esc", Util::LanguageType::ENGLISH), "Esc: pause");
}

TEST(Captions, EveryKeyOnceAndEveryLanguageFilledWithTheSamePlaceholders) {
  std::set<std::string> keys;
  for (const auto& e : captions::All()) {
    SCOPED_TRACE(e.key);
    // The second member of the result of insert is false when the key is already in the set, so a
    // repeated row fails at its second appearance.
    EXPECT_TRUE(keys.insert(e.key).second) << "twice";
    const bool placeholder = std::string(e.text[0]).find("{}") != std::string::npos;
    for (const char* t : e.text) {
      // This has to be an ASSERT that ends the test, because building a std::string from a null
      // pointer in the next lines is undefined behaviour.
      ASSERT_NE(t, nullptr);
      EXPECT_FALSE(std::string(t).empty());
      // Both sides are booleans, so a text fails if it has a placeholder the first column lacks,
      // or lacks one the first column has. Only presence is compared, not the number of
      // placeholders.
      EXPECT_EQ(std::string(t).find("{}") != std::string::npos, placeholder) << t;
    }
  }
}

TEST(Captions, ALanguageGivesItsOwnColumnAndAnUnknownKeyShowsItself) {
  EXPECT_EQ(captions::Text("menu.play", Util::LanguageType::GERMAN), "SPIELEN");
  EXPECT_EQ(captions::Text("menu.play", Util::LanguageType::PORT), "JOGAR");
  EXPECT_EQ(captions::Text("settings.soundOff", Util::LanguageType::FRENCH), "COUPER LES SONS");
  EXPECT_EQ(captions::Text("no.such.key", Util::LanguageType::SPANISH), "no.such.key");
  EXPECT_FALSE(captions::Has("no.such.key"));
  for (Util::LanguageType l : kLanguages) EXPECT_EQ(captions::Text("languages.german", l), "DEUTSCH");
  // Text without a language argument follows the language last chosen with SetText, which is
  // static state. English is put back afterwards so that later tests in the same process do not
  // start in Spanish.
  Util::SetText(Util::LanguageType::SPANISH);
  EXPECT_EQ(captions::Text("menu.play"), "JUGAR");
  Util::SetText(Util::LanguageType::ENGLISH);
}

}  // namespace
