// Every screen's captions in the language the player picks: the real game scene, headless,
// with each label read by its object name against the caption table.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.hpp"
#include "support/menu_fixture.hpp"
#include "util/captions.hpp"
#include "util/util.hpp"

using namespace menu_test;
using LanguageType = game::Util::LanguageType;

namespace {

// (label object, caption key, value for its "{}") on the screens of the game scene.
struct Label {
  const char* object;
  const char* key;
  // Stays empty for captions without a "{}". Only the PauseKeyHint row sets it, passing "Esc" to
  // be filled into "hud.pauseHint".
  const char* value = "";
};
// Several labels may share a key: "menu.extreme" stands behind three objects, each checked on its
// own. A renamed object must be renamed here too, or TextOf returns its "<no object ...>" text.
const Label kLabels[] = {
    {"PlayNormalLabel", "menu.play"},          {"NormalBestCaption", "menu.normal"},
    {"ExtremeBestCaption", "menu.extreme"},    {"PlayEasyLabel", "menu.easy"},
    {"PlayExtremeLabel", "menu.extreme"},      {"HelpLabel", "menu.help"},
    {"SettingsLabel", "menu.settings"},        {"LeaderboardsLabel", "menu.scores"},
    {"MoreGamesLabel", "menu.moreGames"},      {"FacebookLabel", "menu.followUs"},
    {"HelpScreenTitle", "help.title"},         {"HelpCloseLabel", "common.close"},
    {"SettingsTitle", "settings.title"},       {"ColorsLabel", "settings.colours"},
    {"LanguagesLabel", "settings.language"},   {"RateLabel", "settings.rate"},
    {"SettingsCloseLabel", "common.close"},    {"ColorsTitle", "colours.title"},
    {"LanguagesTitle", "languages.title"},     {"LeaderboardsTitle", "leaderboards.title"},
    {"PauseScreenTitle", "pause.title"},       {"ResumeLabel", "pause.resume"},
    {"ResultsPlayLabel", "results.playAgain"}, {"ResultsCloseLabel", "results.menu"},
    {"PauseKeyHint", "hud.pauseHint", "Esc"},  {"SoundLabel", "settings.soundOff"},
    {"MusicLabel", "settings.musicOff"},       {"ReduceMotionOnLabel", "common.on"},
    {"ReduceMotionOffLabel", "common.off"},    {"BoardTitleEASY", "menu.easy"},
    {"BoardTitleNORMAL", "menu.normal"},       {"BoardTitleEXTREME", "menu.extreme"},
    {"GhostLabel", "settings.ghost"},          {"GhostOffLabel", "common.off"},
};

// Returns a bracketed message in place of a missing object or text, so a failed comparison says
// what was absent instead of crashing on a null pointer.
std::string TextOf(const MenuFixture& f, const std::string& object) {
  const engine::GameObject* o = f.Object(object);
  if (!o) return "<no object " + object + ">";
  const auto* t = o->GetComponent<engine::Text>();
  // The row may name a parent, such as a button, whose text sits on a child; the object's own Text
  // wins when it has one.
  if (!t) t = o->GetComponentInChildren<engine::Text>();
  return t ? t->text : "<no text on " + object + ">";
}

// The handler is a string used just for the failure trace; the language decides which method is
// called and which captions are expected.
struct Picked {
  const char* handler;
  LanguageType language;
};

TEST(CaptionsOnScreens, EveryLabelShowsTheChosenLanguageAtOnceShownOrHidden) {
  // English comes last because the scene launches in English: after Spanish, that pick has to
  // change the labels back, whereas in first place it would pass without doing anything.
  const Picked picks[] = {{"LanguageGERMANClicked", LanguageType::GERMAN},
                          {"LanguagePORTClicked", LanguageType::PORT},
                          {"LanguageFRENCHClicked", LanguageType::FRENCH},
                          {"LanguageSPANISHClicked", LanguageType::SPANISH},
                          {"LanguageENGLISHClicked", LanguageType::ENGLISH}};
  MenuFixture f;
  f.Launch();
  for (const Label& l : kLabels)
    EXPECT_EQ(TextOf(f, l.object), game::captions::Format(l.key, l.value, LanguageType::ENGLISH)) << l.object;
  for (const Picked& p : picks) {
    SCOPED_TRACE(p.handler);
    // A new row in picks needs its own line here. Without one nothing is clicked, and the labels
    // keep the language of the previous pass.
    if (p.language == LanguageType::GERMAN) f.ui()->LanguageGERMANClicked();
    if (p.language == LanguageType::PORT) f.ui()->LanguagePORTClicked();
    if (p.language == LanguageType::FRENCH) f.ui()->LanguageFRENCHClicked();
    if (p.language == LanguageType::SPANISH) f.ui()->LanguageSPANISHClicked();
    if (p.language == LanguageType::ENGLISH) f.ui()->LanguageENGLISHClicked();
    // A single frame is all the labels get to change, including those on screens that are not
    // open.
    f.h.Frame();
    for (const Label& l : kLabels)
      EXPECT_EQ(TextOf(f, l.object), game::captions::Format(l.key, l.value, p.language)) << l.object;
  }
}

}  // namespace
