// The captions of every screen in English, French, Spanish, German and Portuguese. The English
// column is what the game has always shown, word for word; the others keep to the length a
// button holds in both orientations (the layout test checks every screen in every language).
// German addresses the player with "Sie", as the help text does.
#include "util/captions.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <utility>

namespace game::captions {
namespace {

// clang-format off
constexpr Entry kTable[] = {
    // key                      English                 French                    Spanish                   German                     Portuguese
    // --- main menu
    {"menu.title",              {"SHAPEGATE",           "SHAPEGATE",              "SHAPEGATE",              "SHAPEGATE",               "SHAPEGATE"}},
    {"menu.play",               {"PLAY",                "JOUER",                  "JUGAR",                  "SPIELEN",                 "JOGAR"}},
    {"menu.easy",               {"EASY",                "FACILE",                 "FÁCIL",                  "LEICHT",                  "FÁCIL"}},
    {"menu.normal",             {"NORMAL",              "NORMAL",                 "NORMAL",                 "NORMAL",                  "NORMAL"}},
    {"menu.extreme",            {"EXTREME",             "EXTRÊME",                "EXTREMO",                "EXTREM",                  "EXTREMO"}},
    {"menu.help",               {"HELP",                "AIDE",                   "AYUDA",                  "HILFE",                   "AJUDA"}},
    {"menu.settings",           {"SETTINGS",            "OPTIONS",                "AJUSTES",                "OPTIONEN",                "AJUSTES"}},
    {"menu.scores",             {"SCORES",              "SCORES",                 "PUNTOS",                 "PUNKTE",                  "PLACAR"}},
    {"menu.moreGames",          {"MORE GAMES",          "AUTRES JEUX",            "MÁS JUEGOS",             "MEHR SPIELE",             "MAIS JOGOS"}},
    {"menu.followUs",           {"FOLLOW US",           "SUIVEZ-NOUS",            "SÍGUENOS",               "FOLGT UNS",               "SIGA-NOS"}},
    {"menu.daily",              {"DAILY",               "DU JOUR",                "DIARIO",                 "TÄGLICH",                 "DIÁRIO"}},
    // --- during a run
    {"hud.pauseHint",           {"{}: pause",           "{} : pause",             "{}: pausa",              "{}: Pause",               "{}: pausa"}},
    {"hud.pause",               {"II",                  "II",                     "II",                     "II",                      "II"}},
    // --- shared
    {"common.close",            {"CLOSE",               "FERMER",                 "CERRAR",                 "SCHLIESSEN",              "FECHAR"}},
    {"common.on",               {"ON",                  "OUI",                    "SÍ",                     "AN",                      "SIM"}},
    {"common.off",              {"OFF",                 "NON",                    "NO",                     "AUS",                     "NÃO"}},
    // --- help, more games
    {"help.title",              {"HOW TO PLAY",         "COMMENT JOUER",          "CÓMO JUGAR",             "SO WIRD GESPIELT",        "COMO JOGAR"}},
    {"moreGames.title",         {"MORE GAMES",          "AUTRES JEUX",            "MÁS JUEGOS",             "MEHR SPIELE",             "MAIS JOGOS"}},
    // --- settings
    {"settings.title",          {"SETTINGS",            "OPTIONS",                "AJUSTES",                "OPTIONEN",                "AJUSTES"}},
    {"settings.soundOff",       {"TURN SFX OFF",        "COUPER LES SONS",        "QUITAR SONIDOS",         "TÖNE AUS",                "DESLIGAR SONS"}},
    {"settings.soundOn",        {"TURN SFX ON",         "ACTIVER LES SONS",       "ACTIVAR SONIDOS",        "TÖNE AN",                 "LIGAR SONS"}},
    {"settings.musicOff",       {"TURN MUSIC OFF",      "COUPER LA MUSIQUE",      "QUITAR MÚSICA",          "MUSIK AUS",               "DESLIGAR MÚSICA"}},
    {"settings.musicOn",        {"TURN MUSIC ON",       "ACTIVER LA MUSIQUE",     "PONER MÚSICA",           "MUSIK AN",                "LIGAR MÚSICA"}},
    {"settings.musicVolume",    {"MUSIC VOLUME",        "VOLUME MUSIQUE",         "VOLUMEN MÚSICA",         "MUSIKLAUTSTÄRKE",         "VOLUME DA MÚSICA"}},
    {"settings.effectsVolume",  {"EFFECTS VOLUME",      "VOLUME EFFETS",          "VOLUMEN EFECTOS",        "EFFEKTLAUTSTÄRKE",        "VOLUME DOS EFEITOS"}},
    {"settings.volumeValue",    {"{} %",                "{} %",                   "{} %",                   "{} %",                    "{} %"}},
    {"settings.colours",        {"COLOURS",             "COULEURS",               "COLORES",                "FARBEN",                  "CORES"}},
    {"settings.language",       {"LANGUAGE",            "LANGUE",                 "IDIOMA",                 "SPRACHE",                 "IDIOMA"}},
    {"settings.rate",           {"RATE THE GAME",       "NOTER LE JEU",           "VALORAR EL JUEGO",       "SPIEL BEWERTEN",          "AVALIAR O JOGO"}},
    {"settings.reduceMotion",   {"REDUCE MOTION",       "MOINS D'ANIMATIONS",     "REDUCIR MOVIMIENTO",     "WENIGER BEWEGUNG",        "REDUZIR MOVIMENTO"}},
    {"settings.largerText",     {"LARGER TEXT",         "TEXTE PLUS GRAND",       "TEXTO MÁS GRANDE",       "GRÖSSERER TEXT",          "TEXTO MAIOR"}},
    {"settings.usageReports",   {"USAGE REPORTS",       "STATISTIQUES D'USAGE",   "DATOS DE USO",           "NUTZUNGSDATEN",           "DADOS DE USO"}},
    {"settings.ghost",          {"BEST RUN GHOST",      "FANTÔME DU RECORD",      "FANTASMA DEL RÉCORD",    "GEIST DES REKORDS",       "FANTASMA DO RECORDE"}},
    {"settings.controls",       {"CONTROLS",            "COMMANDES",              "CONTROLES",              "STEUERUNG",               "CONTROLES"}},
    // --- colours, languages (each language by its own name, in every language)
    {"colours.title",           {"COLOURS",             "COULEURS",               "COLORES",                "FARBEN",                  "CORES"}},
    {"languages.title",         {"LANGUAGE",            "LANGUE",                 "IDIOMA",                 "SPRACHE",                 "IDIOMA"}},
    {"languages.english",       {"ENGLISH",             "ENGLISH",                "ENGLISH",                "ENGLISH",                 "ENGLISH"}},
    {"languages.spanish",       {"ESPAÑOL",             "ESPAÑOL",                "ESPAÑOL",                "ESPAÑOL",                 "ESPAÑOL"}},
    {"languages.french",        {"FRANÇAIS",            "FRANÇAIS",               "FRANÇAIS",               "FRANÇAIS",                "FRANÇAIS"}},
    {"languages.portuguese",    {"PORTUGUÊS",           "PORTUGUÊS",              "PORTUGUÊS",              "PORTUGUÊS",               "PORTUGUÊS"}},
    {"languages.german",        {"DEUTSCH",             "DEUTSCH",                "DEUTSCH",                "DEUTSCH",                 "DEUTSCH"}},
    // --- scores and statistics
    {"leaderboards.title",      {"LEADERBOARDS",        "MEILLEURS SCORES",       "CLASIFICACIÓN",          "BESTENLISTE",             "CLASSIFICAÇÃO"}},
    {"leaderboards.statistics", {"STATISTICS",          "STATISTIQUES",           "ESTADÍSTICAS",           "STATISTIK",               "ESTATÍSTICAS"}},
    {"stats.title",             {"STATISTICS",          "STATISTIQUES",           "ESTADÍSTICAS",           "STATISTIK",               "ESTATÍSTICAS"}},
    {"stats.runsEasy",          {"Easy runs",           "Parties faciles",        "Partidas fáciles",       "Runden Leicht",           "Partidas fáceis"}},
    {"stats.runsNormal",        {"Normal runs",         "Parties normales",       "Partidas normales",      "Runden Normal",           "Partidas normais"}},
    {"stats.runsExtreme",       {"Extreme runs",        "Parties extrêmes",       "Partidas extremas",      "Runden Extrem",           "Partidas extremas"}},
    {"stats.gates",             {"Gates passed",        "Portes franchies",       "Puertas cruzadas",       "Tore durchquert",         "Portões atravessados"}},
    {"stats.longest",           {"Longest run",         "Plus longue partie",     "Partida más larga",      "Längste Runde",           "Partida mais longa"}},
    {"stats.time",              {"Time played",         "Temps de jeu",           "Tiempo jugado",          "Spielzeit",               "Tempo de jogo"}},
    {"stats.streak",            {"Best run this session", "Meilleure partie du jour", "Mejor partida de hoy", "Beste Runde heute",     "Melhor partida de hoje"}},
    // --- pause, results
    {"pause.title",             {"PAUSED",              "PAUSE",                  "PAUSA",                  "PAUSE",                   "PAUSA"}},
    {"pause.resume",            {"RESUME",              "REPRENDRE",              "CONTINUAR",              "WEITER",                  "CONTINUAR"}},
    {"results.playAgain",       {"PLAY AGAIN",          "REJOUER",                "JUGAR OTRA VEZ",         "NOCHMAL SPIELEN",         "JOGAR DE NOVO"}},
    {"results.menu",            {"MENU",                "MENU",                   "MENÚ",                   "MENÜ",                    "MENU"}},
    {"daily.best",              {"TODAY'S BEST: {}",    "RECORD DU JOUR : {}",    "MEJOR DE HOY: {}",       "HEUTE BESTE: {}",         "MELHOR DE HOJE: {}"}},
    {"daily.streak",            {"{} DAY STREAK",       "SÉRIE : {} JOURS",       "RACHA: {} DÍAS",         "SERIE: {} TAGE",          "SEQUÊNCIA: {} DIAS"}},
    // --- a race against a recorded run: its results
    {"race.ghost",              {"GHOST: {}",           "FANTÔME : {}",           "FANTASMA: {}",           "GEIST: {}",               "FANTASMA: {}"}},
    {"race.won",                {"YOU WIN BY {}",       "GAGNÉ DE {}",            "GANAS POR {}",           "SIEG MIT {}",             "VOCÊ VENCE POR {}"}},
    {"race.lost",               {"THE GHOST WINS BY {}", "LE FANTÔME GAGNE DE {}", "EL FANTASMA GANA POR {}", "DER GEIST SIEGT MIT {}", "O FANTASMA VENCE POR {}"}},
    {"race.level",              {"LEVEL WITH THE GHOST", "ÉGALITÉ AVEC LE FANTÔME", "EMPATE CON EL FANTASMA", "GLEICHAUF MIT DEM GEIST", "EMPATE COM O FANTASMA"}},
    // --- controls
    {"controls.title",          {"CONTROLS",            "COMMANDES",              "CONTROLES",              "STEUERUNG",               "CONTROLES"}},
    {"controls.shape",          {"CHANGE SHAPE",        "CHANGER DE FORME",       "CAMBIAR FORMA",          "FORM WECHSELN",           "MUDAR FORMA"}},
    {"controls.pause",          {"PAUSE",               "PAUSE",                  "PAUSA",                  "PAUSE",                   "PAUSA"}},
    {"controls.add",            {"ADD",                 "AJOUTER",                "AÑADIR",                 "HINZUFÜGEN",              "ADICIONAR"}},
    {"controls.waiting",        {"Press a key or button", "Appuyez sur une touche", "Pulsa una tecla o botón", "Taste oder Knopf drücken", "Aperte uma tecla ou botão"}},
    {"controls.reset",          {"RESET TO DEFAULTS",   "PAR DÉFAUT",             "RESTABLECER",            "ZURÜCKSETZEN",            "RESTAURAR PADRÃO"}},
    {"controls.fixed",          {"Escape always pauses and F11 always switches fullscreen.",
                                 "Échap met toujours en pause et F11 passe toujours en plein écran.",
                                 "Esc siempre pausa y F11 siempre cambia a pantalla completa.",
                                 "Esc pausiert immer, F11 schaltet immer auf Vollbild.",
                                 "Esc sempre pausa e F11 sempre alterna a tela cheia."}},
    {"controls.select",         {"SELECT",              "VALIDER",                "ACEPTAR",                "AUSWÄHLEN",               "SELECIONAR"}},
    {"controls.back",           {"BACK",                "RETOUR",                 "ATRÁS",                  "ZURÜCK",                  "VOLTAR"}},
    {"controls.up",             {"UP",                  "HAUT",                   "ARRIBA",                 "HOCH",                    "CIMA"}},
    {"controls.down",           {"DOWN",                "BAS",                    "ABAJO",                  "RUNTER",                  "BAIXO"}},
    {"controls.left",           {"LEFT",                "GAUCHE",                 "IZQUIERDA",              "LINKS",                   "ESQUERDA"}},
    {"controls.right",          {"RIGHT",               "DROITE",                 "DERECHA",                "RECHTS",                  "DIREITA"}},
    {"controls.howTo",          {"Press a row, then a key or button. The same one again removes it.",
                                 "Choisissez une ligne, puis une touche ou un bouton. Le même à nouveau le retire.",
                                 "Elige una fila y luego una tecla o botón. El mismo otra vez lo quita.",
                                 "Zeile wählen, dann Taste oder Knopf drücken. Derselbe noch einmal entfernt ihn.",
                                 "Escolha uma linha e depois uma tecla ou botão. O mesmo de novo o remove."}},
    {"controls.added",          {"{} added",            "{} ajouté",              "{} añadido",             "{} hinzugefügt",          "{} adicionado"}},
    {"controls.removed",        {"{} removed",          "{} retiré",              "{} quitado",             "{} entfernt",             "{} removido"}},
    {"controls.moved",          {"{} moved here from {}", "{} déplacé depuis {}", "{} movido desde {}",     "{} hierher verschoben von {}", "{} movido de {}"}},
    {"controls.keepsOne",       {"{} needs one key and one pad button", "{} doit garder une touche et un bouton de manette",
                                 "{} necesita una tecla y un botón del mando", "{} braucht eine Taste und einen Controller-Knopf",
                                 "{} precisa de uma tecla e um botão do controle"}},
    {"controls.fixedKey",       {"Escape and F11 cannot be changed", "Échap et F11 ne peuvent pas être changés",
                                 "Esc y F11 no se pueden cambiar", "Esc und F11 lassen sich nicht ändern", "Esc e F11 não podem ser alterados"}},
    {"controls.pointer",        {"The left mouse button is the pointer", "Le clic gauche sert de pointeur",
                                 "El clic izquierdo es el puntero", "Die linke Maustaste ist der Zeiger", "O botão esquerdo é o ponteiro"}},
    {"controls.full",           {"No room for more on {}", "Plus de place pour {}", "No caben más en {}",   "Kein Platz mehr bei {}",  "Não cabem mais em {}"}},
    {"controls.cancelled",      {"Nothing changed",     "Rien n'a changé",        "Sin cambios",            "Nichts geändert",         "Nada mudou"}},
    {"controls.resetDone",      {"Back to the shipped controls", "Commandes d'origine rétablies", "Controles de fábrica restablecidos",
                                 "Standardsteuerung wiederhergestellt", "Controles padrão restaurados"}},
    {"controls.shapeHint",      {"{}: change shape",    "{} : changer de forme",  "{}: cambiar de forma",   "{}: Form wechseln",       "{}: mudar a forma"}},
    // --- names of keys and buttons (most keys show what is printed on them)
    {"key.space",               {"Space",               "Espace",                 "Espacio",                "Leertaste",               "Espaço"}},
    {"key.enter",               {"Enter",               "Entrée",                 "Intro",                  "Eingabe",                 "Enter"}},
    {"key.backspace",           {"Backspace",           "Retour arrière",         "Retroceso",              "Rücktaste",               "Backspace"}},
    {"key.remoteSelect",        {"OK (remote)",         "OK (télécommande)",      "OK (mando a distancia)", "OK (Fernbedienung)",      "OK (controle remoto)"}},
    {"key.remoteBack",          {"Back (remote)",       "Retour (télécommande)",  "Atrás (mando a distancia)", "Zurück (Fernbedienung)", "Voltar (controle remoto)"}},
    {"key.other",               {"Key {}",              "Touche {}",              "Tecla {}",               "Taste {}",                "Tecla {}"}},
    {"mouse.left",              {"Left click",          "Clic gauche",            "Clic izquierdo",         "Linksklick",              "Clique esquerdo"}},
    {"mouse.middle",            {"Middle click",        "Clic milieu",            "Clic central",           "Mittelklick",             "Clique do meio"}},
    {"mouse.right",             {"Right click",         "Clic droit",             "Clic derecho",           "Rechtsklick",             "Clique direito"}},
    {"mouse.other",             {"Mouse {}",            "Souris {}",              "Ratón {}",               "Maus {}",                 "Mouse {}"}},
    {"pad.dpad",                {"D-pad",               "Croix",                  "Cruceta",                "Steuerkreuz",             "Direcional"}},
    {"pad.button",              {"Pad {}",              "Manette {}",             "Mando {}",               "Controller {}",           "Controle {}"}},
    {"pad.other",               {"Pad button {}",       "Bouton de manette {}",   "Botón del mando {}",     "Controller-Knopf {}",     "Botão do controle {}"}},
    {"tutorial.tapToStart",     {"'Tap to Start'",      "'Touchez pour jouer'",   "'Toca para empezar'",    "'Tippen zum Starten'",    "'Toque para começar'"}},
    {"pad.leftStick",           {"Left stick",          "Stick gauche",           "Stick izquierdo",        "Linker Stick",            "Analógico esquerdo"}},
    {"pad.rightStick",          {"Right stick",         "Stick droit",            "Stick derecho",          "Rechter Stick",           "Analógico direito"}},
    // --- the first launch's question
    {"consent.title",           {"USAGE REPORTS",       "STATISTIQUES D'USAGE",   "DATOS DE USO",           "NUTZUNGSDATEN",           "DADOS DE USO"}},
    {"consent.text",            {"May Shapegate send anonymous usage reports? They help us make the game better. You can change this in the settings at any time.",
                                 "Shapegate peut-il envoyer des statistiques d'usage anonymes ? Elles nous aident à améliorer le jeu. Vous pourrez changer d'avis à tout moment dans les options.",
                                 "¿Puede Shapegate enviar datos de uso anónimos? Nos ayudan a mejorar el juego. Puedes cambiarlo cuando quieras en los ajustes.",
                                 "Darf Shapegate anonyme Nutzungsdaten senden? Sie helfen uns, das Spiel zu verbessern. Sie können das jederzeit in den Optionen ändern.",
                                 "O Shapegate pode enviar dados de uso anônimos? Eles nos ajudam a melhorar o jogo. Você pode mudar isso nos ajustes quando quiser."}},
    {"consent.yes",             {"YES",                 "OUI",                    "SÍ",                     "JA",                      "SIM"}},
    {"consent.no",              {"NO",                  "NON",                    "NO",                     "NEIN",                    "NÃO"}},
    // --- loading and its stops
    {"loading.title",           {"Shapegate",           "Shapegate",              "Shapegate",              "Shapegate",               "Shapegate"}},
    {"loading.tagline",         {"Match the shape. Pass the gate.", "Trouvez la forme. Passez la porte.", "Iguala la forma. Cruza la puerta.", "Die richtige Form. Durchs Tor.", "Acerte a forma. Passe pelo portão."}},
    {"loading.checking",        {"Checking the server...", "Connexion au serveur...", "Conectando con el servidor...", "Server wird geprüft...", "Verificando o servidor..."}},
    {"loading.banners",         {"Fetching banners...", "Chargement des bannières...", "Cargando los anuncios...", "Banner werden geladen...", "Carregando os banners..."}},
    {"loading.data",            {"Loading the game data...", "Chargement des données...", "Cargando los datos del juego...", "Spieldaten werden geladen...", "Carregando os dados do jogo..."}},
    {"loading.ready",           {"Getting ready...",    "Préparation...",         "Preparando...",          "Gleich geht's los...",    "Preparando..."}},
    {"loading.go",              {"Let's go!",           "C'est parti !",          "¡Vamos!",                "Los geht's!",             "Vamos lá!"}},
    {"maintenance.title",       {"Back soon",           "Bientôt de retour",      "Volvemos pronto",        "Bald wieder da",          "Voltamos logo"}},
    {"maintenance.text",        {"Shapegate is down for maintenance.\nPlease come back in a little while.",
                                 "Shapegate est en maintenance.\nRevenez dans un petit moment.",
                                 "Shapegate está en mantenimiento.\nVuelve dentro de un rato.",
                                 "Shapegate wird gerade gewartet.\nBitte schauen Sie bald wieder vorbei.",
                                 "O Shapegate está em manutenção.\nVolte daqui a pouco."}},
    {"update.title",            {"New version available", "Nouvelle version disponible", "Nueva versión disponible", "Neue Version verfügbar", "Nova versão disponível"}},
    {"update.text",             {"This version of Shapegate is out of date.\nUpdate it to keep playing.",
                                 "Cette version de Shapegate n'est plus à jour.\nMettez-la à jour pour continuer à jouer.",
                                 "Esta versión de Shapegate está anticuada.\nActualízala para seguir jugando.",
                                 "Diese Version von Shapegate ist veraltet.\nBitte aktualisieren Sie sie zum Weiterspielen.",
                                 "Esta versão do Shapegate está desatualizada.\nAtualize para continuar jogando."}},
    {"update.button",           {"Update",              "Mettre à jour",          "Actualizar",             "Aktualisieren",           "Atualizar"}},
    {"error.title",             {"No connection",       "Pas de connexion",       "Sin conexión",           "Keine Verbindung",        "Sem conexão"}},
    {"error.text",              {"Shapegate could not reach its server.\nCheck your connection and start again.",
                                 "Shapegate n'a pas pu joindre son serveur.\nVérifiez votre connexion et relancez le jeu.",
                                 "Shapegate no ha podido conectar con su servidor.\nRevisa tu conexión y vuelve a empezar.",
                                 "Shapegate konnte seinen Server nicht erreichen.\nPrüfen Sie Ihre Verbindung und starten Sie neu.",
                                 "O Shapegate não conseguiu acessar o servidor.\nVerifique sua conexão e comece de novo."}},
    {"error.button",            {"Close",               "Fermer",                 "Cerrar",                 "Schließen",               "Fechar"}},
};
// clang-format on

// The table's keys in order, made once: a scene build looks up a few hundred captions.
struct KeyIndex {
  // One slot for each row, sized from kTable at compile time, so a new caption needs no second
  // count kept in step. A pair holds the key beside a pointer to its row, while the texts
  // themselves stay in kTable. The pointers hold for the whole program, since kTable is a constant
  // array that neither moves nor is freed.
  std::array<std::pair<std::string_view, const Entry*>, std::size(kTable)> keys;
  // Fills the list in table order and then sorts it by key, so the table can stay grouped by
  // screen while Find searches by halves. For example, menu.title stands ahead of menu.play in the
  // table but follows it here: both begin with "menu." and t comes after p. The comparison is
  // plain byte order, with capitals ahead of small letters, and does not depend on the player's
  // language.
  KeyIndex() {
    // Key and row pointer are stored as a pair so that the sort moves them together; sorting bare
    // keys would lose the way back to the row. Slot 0 starts out as menu.title, the first row of
    // the table. After the sort it holds colours.title, the lowest key, and its pointer still
    // leads to the COLOURS texts.
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {kTable[i].key, &kTable[i]};
    // Stable: of two entries with one key, the first in the table is found, as a walk would.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
};

// Returns the row with exactly this key, or null when the table has none; Has and Text both rest
// on it. The whole key must match, capitals included, so neither Menu.play nor menu.pla finds the
// PLAY row. The result points into kTable: it stays valid for the rest of the program, and the
// caller does not own it.
const Entry* Find(std::string_view key) {
  // Built on the first lookup and kept until the program ends, so the sort is paid for once. C++
  // lets one thread construct a local static while others wait, and the index is const afterwards,
  // so lookups from several threads need no lock. The index depends on nothing but the
  // compile-time table, so a lookup made during another file's static initialisation works as
  // well.
  static const KeyIndex index;
  // Finds the first key that is not less than the one asked for, halving the range each time: the
  // 120 or so rows take about seven comparisons instead of a walk through them all. This relies on
  // the comparison here ordering keys just as the sort in KeyIndex does. Change one without the
  // other, for instance to ignore case, and keys that are in the table could be missed.
  const auto at = std::lower_bound(index.keys.begin(), index.keys.end(), key,
                                   [](const auto& entry, std::string_view k) { return entry.first < k; });
  // The search yields a position even for a key that is not there, so the key found still has to
  // be compared. Asking for menu.pla stops at menu.play, which is not equal, and gives null. A key
  // beyond the last one, update.title, stops at the end of the list, where there is nothing to
  // read; that is why the end is tested first.
  return at != index.keys.end() && at->first == key ? at->second : nullptr;
}

}  // namespace

// Gives the rows in the order they are written in the table, not in the sorted order of the index,
// and with the texts of all languages side by side. That suits code that has to go through every
// caption, such as a check of lengths or of missing texts. The span refers to kTable itself:
// nothing is copied, and it stays valid for the whole program.
std::span<const Entry> All() { return kTable; }

// Tells a real caption from an unknown key. The result of Text is a poor test for that, because it
// answers an unknown key with the key itself rather than with something empty. The answer concerns
// the row as a whole and says nothing about one language: a row with a blank column would still
// count as present.
bool Has(std::string_view key) { return Find(key) != nullptr; }

// Looks up the row by key and picks the column by language; it does not fail, but falls back to
// the key or to the first column. Nothing is copied. A caption found in the table can be kept for
// as long as the program runs, but for an unknown key the view returned is the caller's own, and
// lasts no longer than the characters behind it. Copy the result into a string before keeping it
// if the key was put together at run time.
std::string_view Text(std::string_view key, Util::LanguageType language) {
  // One lookup serves every language, since a row carries all of its translations. The language
  // therefore plays no part in the search, and a key is either known in all languages or in none.
  const Entry* e = Find(key);
  // An unknown key comes back as its own caption, so a mistyped menu.pley shows up on the button
  // as menu.pley, where it is easy to spot and to trace. Returning here also keeps the null row
  // from being read below. An empty key matches no row and so gives an empty caption.
  if (!e) return key;
  // The number of the language is used directly as the column, so the values of Util::LanguageType
  // must follow the table: English 0, French 1, Spanish 2, German 3, Portuguese 4. Reorder one
  // without the other and players read the wrong language, with no error to show for it. The saved
  // Languages setting has a numbering of its own and has to be translated before it gets here.
  const int i = static_cast<int>(language);
  // A number outside the columns, such as -1 or one equal to kLanguageCount, reads column 0, which
  // is English, instead of memory beside the row. With menu.play, column 1 gives JOUER, and -1
  // gives PLAY. A new language needs its text in every row, in the same position, along with a
  // larger kLanguageCount.
  return e->text[i >= 0 && i < kLanguageCount ? i : 0];
}

// Puts a value into a caption at its {} mark. Each translation places the mark where its grammar
// wants it, so callers should not join the pieces themselves: with 5, daily.streak reads "5 DAY
// STREAK" in English and "RACHA: 5 DÍAS" in Spanish. The value goes in as it is, so numbers have
// to be turned into text beforehand, and words have to be in the right language already.
std::string Format(std::string_view key, std::string_view value, Util::LanguageType language) {
  // Text returns a view of constant characters that all callers share, so the caption is copied
  // into a string of its own before it is changed. The copy also frees the result from the
  // lifetime of the key, which matters when the key is unknown and comes back as the text.
  std::string text(Text(key, language));
  // Replaces the two characters of the first mark and no more. In "TODAY'S BEST: {}" the mark is
  // found at 14, and the value 42 makes it "TODAY'S BEST: 42". A caption with two marks keeps the
  // second: controls.moved with Space becomes "Space moved here from {}", and the caller has to
  // fill in the rest. Positions count bytes, which does no harm to accented letters in UTF-8,
  // because a brace cannot occur inside one of them.
  if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
  // Without a mark the text is returned unchanged and the value is dropped. This is the case for a
  // plain caption such as menu.play, and also for an unknown key that has no {} in it, which comes
  // back as the bare key. A translation that lacks its mark would therefore lose the number
  // silently, so each column of such a row needs one.
  return text;
}

}  // namespace game::captions
