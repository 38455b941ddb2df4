// The interface texts in the five languages of the game.
#include "util/util.hpp"

namespace game {
namespace {
// The rows of kTexts fill these fields by position, and every field is a const char*, so a changed
// field order would still compile and put texts under the wrong labels.
struct Column {
  const char* help;
  const char* last;
  const char* best;
  const char* score;
  const char* fresh;
  const char* toBeat;  // {} is the number of points still wanted
};

// Indexed by Util::LanguageType.
constexpr Column kTexts[] = {
    // ENGLISH
    {"Tap or Press to change shape.\n\nMatch Shape to the hole to pass through gate.\n\n 'Tap to Start'", "LAST",
     "BEST", "SCORE", "NEW", "{} TO BEAT YOUR BEST"},
    // FRENCH
    {"Donnez une petite tape ou appuyez pour changer votre forme. Gagnez des points en trouvant chacune des formes "
     "associées au trou",
     "DERNIER", "MEILLEUR", "SCORE", "NOUVEAU", "ENCORE {} POUR BATTRE TON RECORD"},
    // SPANISH
    {"Toca o presiona para cambiar de forma. Gana puntos al coincidir con cada forma del agujero", "ÚLTIMO", "MEJOR",
     "PUNTUACIÓN", "NUEVO", "{} PARA SUPERAR TU RÉCORD"},
    // GERMAN
    {"Tippen oder drücken Sie, um Ihre Form zu ändern. Verdienen Sie Punkte, indem Sie sich an die jeweiligen "
     "Lochformen anpassen",
     "ZULETZT", "BESTE", "ERGEBNIS", "NEU", "NOCH {} BIS ZUM REKORD"},
    // PORT
    {"Toque ou pressione para mudar a sua forma. Ganhe pontos juntando as formas iguais do buraco", "ÚLTIMO", "MELHOR",
     "PONTO", "NOVO", "{} PARA BATER O SEU RECORDE"},
};
}  // namespace

// Copies one row of kTexts into the static strings that ToBeatLine and other readers use.
void Util::SetText(LanguageType lang) {
  Language = lang;
  const int i = static_cast<int>(lang);
  // A value outside 0 to 4 has no row, so the strings keep the texts they had.
  if (i < 0 || i >= static_cast<int>(std::size(kTexts))) return;
  const Column& c = kTexts[i];
  HelpText = c.help;
  LastText = c.last;
  BestText = c.best;
  ScoreText = c.score;
  NewText = c.fresh;
  ToBeatText = c.toBeat;
}

// With the German texts set, 12 points give "NOCH 12 BIS ZUM REKORD".
std::string Util::ToBeatLine(int points) {
  // ToBeatText is empty until SetText has run, so the English wording stands in.
  std::string line = ToBeatText.empty() ? std::string("{} TO BEAT YOUR BEST") : ToBeatText;
  // Only the first "{}" is replaced, and a text without one is returned unchanged.
  if (const auto at = line.find("{}"); at != std::string::npos) line.replace(at, 2, std::to_string(points));
  return line;
}

}  // namespace game
