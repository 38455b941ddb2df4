// The main menu, the in-game score plate and the tutorial hint of the game scene.
#include "core/build_settings.hpp"
#include "core/controls.hpp"
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/presentation/desactivate_if_mobile.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/shape_pictures.hpp"
#include "scenes/ui_builder.hpp"
#include "ui/banner_controller.hpp"
#include "ui/control_hint.hpp"
#include "ui/menu_keys.hpp"
#include "ui/ui_controller.hpp"
#include "util/util.hpp"

namespace game {

using namespace menu_style;
using engine::Vec2;

namespace {

// A group that flies in and out as one: it fills the canvas, rests at (0, 0) and fades.
engine::GameObject& FlyingGroup(engine::World& world, const std::string& name, engine::GameObject& canvas) {
  auto& group = ui::Stretched(world, name, &canvas);
  group.AddComponent<engine::CanvasGroup>();
  return group;
}

// The main menu's layout. Upright: the name and bests at the top, the help picture (or a
// banner) under them, the buttons from the bottom up. Wide: the name, bests and help picture
// in a column on the left, the buttons in a column on the right, the road between them. The
// canvas is never smaller than either layout needs (kLeastUpright, kLeastWide), so a
// near-square window gets the whole layout, drawn a little smaller, and nothing overlaps.
// Every row's buttons are of one width with even gaps, and every caption, in every language,
// keeps clear of its button's rounded ends.
constexpr Vec2 kLeastUpright(1080.0f, 1700.0f);
constexpr Vec2 kLeastWide(1540.0f, 1040.0f);

// Upright: the columns of a row of two and of three.
constexpr float kPairX = 245.0f, kTrioX = 340.0f;
// Wide: the right column's centre, from the right edge, and its rows' columns.
constexpr float kColumnX = -440.0f;
constexpr float kWidePairX = 205.0f, kWideTrioX = 273.0f;
constexpr Vec2 kWidePair(390.0f, 120.0f), kWideTrio(254.0f, 100.0f), kWideLink(390.0f, 100.0f);

Place Bottom(float x, float y, Vec2 size) { return {Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(x, y), size}; }
Place Right(float x, float y, Vec2 size) { return {Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(kColumnX + x, y), size}; }
// The left column of a wide display hangs from a line 480 units above the middle (40 below
// the top at the least height), so on a taller display it stays level with the right column.
Place Left(float y, Vec2 size) { return {Vec2(0.0f, 0.5f), Vec2(0.0f, 1.0f), Vec2(40.0f, 480.0f + y), size}; }

// The tutorial's card.
constexpr Vec2 kTutorialCard(600, 420);

// Where the social page's entry sits beside more games, and alone when more games is hidden.
const Place kSocialUpright = Bottom(kPairX, 170, Vec2(470, 100));
const Place kSocialWide = Right(kWidePairX, -155, kWideLink);

// The score chips of the main menu: a small caption over a two-line best label (the caption
// in the player's language, MEILLEUR, PUNTUACIÓN…, over the score).
struct ScoreChipRow {
  const char* name;
  float anchorX;
  CaptionKey caption;
  engine::Text* MainMenuView::*best;
};

void BuildScoreChip(engine::World& world, engine::GameObject* plate, const ScoreChipRow& row, MainMenuView& view) {
  const std::string name = row.name;
  auto& chip = Placed(world, name, plate, {Vec2(row.anchorX, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 36), Vec2(400, 210)},
                      {Vec2(row.anchorX, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 30), Vec2(270, 200)});
  ui::Fill(chip, kPlate, engine::ImageShape::RoundedRect, 36.0f).raycastTarget = false;
  const LabelRowOf<MainMenuView> labels[] = {
      {name + "Caption",
       row.caption,
       At({Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0, -34), Vec2(260, 44)}),
       {30.0f, kMutedInk, true}},
      {name + "Best",
       "",
       At({Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0, 72), Vec2(260, 120)}),
       {38.0f, kInk, true},
       row.best},
  };
  for (const auto& label : labels) BuildLabel(world, &chip, label, view);
}

// The main menu's buttons, in the order they are made and recoloured: the group that flies in
// with them, where they sit upright and wide, and the entry an overlay hides.
struct MainMenuButton {
  int group;
  ButtonRowOf<MainMenuView> row;
  MainMenuEntry entry;
};

const std::vector<MainMenuButton>& MainMenuButtons() {
  using U = MainMenuView;
  static const std::vector<MainMenuButton> rows = {
      {0,
       {SG_BUTTON(PlayNormal, OnClickPlay), CaptionKey::Play, Bottom(0, 640, Vec2(720, 170)),
        Right(0, 270, Vec2(800, 160)), 64.0f, &U::StartButton},
       MainMenuEntry::Play},
      {1,
       {SG_BUTTON(PlayEasy, OnClickPlayEasy), CaptionKey::Easy, Bottom(-210, 455, Vec2(400, 130)),
        Right(-kWidePairX, 105, kWidePair), 46.0f},
       MainMenuEntry::Easy},
      {1,
       {SG_BUTTON(PlayExtreme, OnClickExtreme), CaptionKey::Extreme, Bottom(210, 455, Vec2(400, 130)),
        Right(kWidePairX, 105, kWidePair), 46.0f},
       MainMenuEntry::Extreme},
      {2,
       {SG_BUTTON(Help, OnClickHelp), CaptionKey::Help, Bottom(-kTrioX, 305, Vec2(320, 110)),
        Right(-kWideTrioX, -30, kWideTrio), 33.0f},
       MainMenuEntry::Help},
      {2,
       {SG_BUTTON(Settings, OnClickSettings), CaptionKey::Settings, Bottom(0, 305, Vec2(320, 110)),
        Right(0, -30, kWideTrio), 33.0f},
       MainMenuEntry::Settings},
      {2,
       {SG_BUTTON(Leaderboards, OnClickLeaderboards), CaptionKey::Scores, Bottom(kTrioX, 305, Vec2(320, 110)),
        Right(kWideTrioX, -30, kWideTrio), 33.0f, &U::LeaderboardsButton},
       MainMenuEntry::Leaderboards},
      {3,
       {SG_BUTTON(MoreGames, OnClickMoreGames), CaptionKey::MoreGames, Bottom(-kPairX, 170, Vec2(470, 100)),
        Right(-kWidePairX, -155, kWideLink), 34.0f, &U::MoreGamesButton},
       MainMenuEntry::MoreGames},
      {3,
       {SG_BUTTON(Facebook, OnClickFacebook), CaptionKey::FollowUs, kSocialUpright, kSocialWide, 34.0f},
       MainMenuEntry::Social},
      {0,
       {SG_BUTTON(Daily, OnClickDaily), CaptionKey::Daily, Bottom(0, 850, Vec2(400, 110)), Right(0, 470, Vec2(290, 90)),
        40.0f},
       MainMenuEntry::Daily},
  };
  return rows;
}

// The main menu's labels: the name on the title plate, the last score under it (written at
// every game over, not shown on the main menu), the help picture's text, the version.
const LabelRowOf<MainMenuView> kTitle = {"Title",
                                         LabelText::Once(CaptionKey::Title),
                                         At({Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0, -100), Vec2(580, 140)}),
                                         {80.0f, kInk, true}};
const LabelRowOf<MainMenuView> kLast = {"LastScore",
                                        "",
                                        At({Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0, 30), Vec2(400, 100)}),
                                        {40.0f, kInk},
                                        &MainMenuView::textLast};
const LabelRowOf<MainMenuView> kVersion = {
    "Version",
    "",
    At(Bottom(0, 55, Vec2(600, 50)), {Vec2(1.0f, 0.0f), Vec2(0.5f), Vec2(kColumnX, 50), Vec2(600, 50)}),
    {30.0f, kMutedInk},
    &MainMenuView::VersionText};

// The help picture's text, beside its three shapes.
const LabelRowOf<MainMenuView> kHelpImageText = {"HelpImageText",
                                                 "",
                                                 At({Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(145, 0), Vec2(790, 320)},
                                                    {Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(125, 0), Vec2(450, 310)}),
                                                 {33.0f, kInk, false, engine::TextAlign::Left},
                                                 &MainMenuView::HelpImageText};

// The social page's address, where its button would be (a television has no browser): the
// caption over the address without its scheme and "www.", as it stands when the menu is made.
LabelRowOf<MainMenuView> SocialAddress() {
  std::string page = BuildSettings::Get().SOCIAL_PAGE_URL;
  if (const auto scheme = page.find("://"); scheme != std::string::npos) page = page.substr(scheme + 3);
  if (page.rfind("www.", 0) == 0) page = page.substr(4);
  return {"FacebookText",
          Caption(CaptionKey::FollowUs) + "\n" + page,
          At(kSocialUpright, kSocialWide),
          {26.0f, kInk, true}};
}

// The labels of a run: the score on its plate, the speed readout (for developers,
// showSpeed=true; the run controller writes it), the pause key's hint, the tutorial's text.
const LabelRowOf<HudView> kScore = {"Score",
                                    "0",
                                    At({Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(340, 170)}),
                                    {110.0f, kInk, true},
                                    &HudView::scoreIngame};
const LabelRowOf<HudView> kSpeed = {"SpeedText",
                                    "",
                                    At({Vec2(0.0f), Vec2(0.0f), Vec2(30, 24), Vec2(560, 44)}),
                                    {30.0f, engine::Color(1, 1, 1, 0.6f), false, engine::TextAlign::Left}};
// The player's pause keys on their plate under the pause button, on one line (the plate grows
// with it).
const LabelRowOf<HudView> kPauseKeyHint = {"PauseKeyHint",
                                           LabelText::Hint("hud.pauseHint", actions::Pause),
                                           Filling(Vec2(-36, 0)),
                                           {30.0f, kInk, true, engine::TextAlign::Center, 0.0f, false}};

// The tutorial card: the tap and the shapes with an arrow between each two, the help text (or,
// once the player knows the game, the call to start) under them, and above the card the
// player's own keys for the shape (not on a phone).
const std::vector<LabelRowOf<HudView>> kTutorialSteps = {
    {"TutorialStep0", "\u203A", At({Vec2(0.5f), Vec2(0.5f), Vec2(14.5f, 4), Vec2(60, 90)}), {64.0f, kMutedInk, true}},
    {"TutorialStep1", "\u203A", At({Vec2(0.5f), Vec2(0.5f), Vec2(149.5f, 4), Vec2(60, 90)}), {64.0f, kMutedInk, true}},
};
const LabelRowOf<HudView> kTutorialText = {"TutorialText",
                                           LabelText::Of(Util::HelpText),
                                           Filling(Vec2(-40, -150), Vec2(0, -55)),
                                           {32.0f, kInk},
                                           &HudView::tutorialText};
const LabelRowOf<HudView> kTutorialKeys = {
    "TutorialKeys",
    LabelText::Hint("controls.shapeHint", actions::Shape),
    At({Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, kTutorialCard.y + 12), Vec2(kTutorialCard.x, 50)}),
    {28.0f, kInk, false, engine::TextAlign::Center, 30.0f}};

}  // namespace

MainMenuView BuildMainMenu(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  if (auto* c = canvas.GetComponent<engine::Canvas>()) {
    c->minimumUpright = kLeastUpright;
    c->minimumWide = kLeastWide;
  }
  using V = MainMenuView;
  MainMenuView view;
  // From the top: the name, the two best scores, the banner (or the help picture) below them.
  auto& top = FlyingGroup(world, "MenuTop", canvas);
  view.toAnimateFromTop.push_back(top.GetComponent<engine::RectTransform>());
  auto& titlePlate =
      Placed(world, "TitlePlate", &top, {Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -70), Vec2(960, 480)},
             Left(0, Vec2(600, 450)));
  ui::Fill(titlePlate, kPlate, engine::ImageShape::RoundedRect, 56.0f).raycastTarget = false;
  BuildLabel(world, &titlePlate, kTitle, view);
  static const ScoreChipRow kChips[] = {{"NormalBest", 0.27f, CaptionKey::Normal, &V::textBest},
                                        {"ExtremeBest", 0.73f, CaptionKey::Extreme, &V::textExtremeBest}};
  for (const ScoreChipRow& chip : kChips) BuildScoreChip(world, &titlePlate, chip, view);
  BuildLabel(world, &titlePlate, kLast, view).gameObject().SetActive(false);

  const Place bannerPortrait{Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -580), Vec2(960, 280)};
  const Place bannerLandscape = Left(-480, Vec2(600, 250));
  auto& banner = MenuButton(world, "MainBanner", &top, bannerPortrait, bannerLandscape, "", "MainBannerClick", [] {
    if (auto* banners = BannerController::Instance()) banners->MainBannerClick();
  });
  view.MainBannerButton = banner.gameObject().parent();
  view.MainBannerImage = banner.gameObject().GetComponent<engine::Image>();
  view.MainBannerImage->preserveAspect = true;
  view.MainBannerImage->shape = engine::ImageShape::RoundedRect;
  view.MainBannerImage->cornerRadius = 28.0f;

  // The help picture takes the banner's place when there is no banner to show: a solid panel
  // with the three shapes, in tap order, down its left side and the help text beside them.
  auto& helpImage = Placed(world, "HelpImage", &top,
                           {bannerPortrait.anchor, bannerPortrait.pivot, bannerPortrait.position, Vec2(960, 340)},
                           Left(-480, Vec2(600, 330)));
  ui::Fill(helpImage, kSolidPlate, engine::ImageShape::RoundedRect, 40.0f).raycastTarget = false;
  ShapeIcons(world, "HelpIcon", helpImage, Vec2(0.0f, 0.5f), Vec2(72, 86), Vec2(0, -86), 56.0f);
  BuildLabel(world, &helpImage, kHelpImageText, view);
  helpImage.SetActive(false);
  view.HelpImage = &helpImage;

  // From the sides, row by row: play, the two other difficulties, help / settings / scores,
  // more games and the social page, the version.
  static const char* const kGroups[] = {"MenuPlayRow", "MenuDifficultyRow", "MenuToolsRow", "MenuLinksRow",
                                        "MenuVersionRow"};
  std::vector<engine::GameObject*> rows;
  view.MainButtonsToHide.assign(kMainMenuEntries, nullptr);
  for (const MainMenuButton& b : MainMenuButtons()) {
    while (rows.size() <= static_cast<std::size_t>(b.group))
      rows.push_back(&FlyingGroup(world, kGroups[rows.size()], canvas));
    engine::Button& button = BuildButton(world, rows[static_cast<std::size_t>(b.group)], b.row, ui, view);
    view.MainButtonsToHide[static_cast<std::size_t>(b.entry)] = button.gameObject().parent();
    view.ButtonsToChange.push_back(&button.gameObject());
  }
  auto& row3 = *rows.back();
  view.FBButton = view.MainButtonsToHide[static_cast<std::size_t>(MainMenuEntry::Social)];
  // On a television there is no browser: the page's address is shown instead.
  auto& fbText = BuildLabel(world, &row3, SocialAddress(), view).gameObject();
  fbText.SetActive(false);
  view.FBText = &fbText;
  // Alone in its row (no more games offline, or none offered) the social entry moves to the
  // middle.
  engine::GameObject* moreGames = &view.MoreGamesButton->gameObject();
  for (engine::GameObject* social : {view.FBButton, &fbText})
    social->AddComponent<CentredWhenAlone>().partner = moreGames;
  auto& row4 = FlyingGroup(world, kGroups[4], canvas);
  engine::GameObject& version = BuildLabel(world, &row4, kVersion, view).gameObject();
  rows.push_back(&row4);
  for (auto* row : rows) view.toAnimateHorizontaly.push_back(row->GetComponent<engine::RectTransform>());

  // The main-menu entries an overlay hides, by their places (MainMenuEntry); the buttons
  // filed theirs as they were made.
  view.MainButtonsToHide[static_cast<std::size_t>(MainMenuEntry::Title)] = &titlePlate;
  view.MainButtonsToHide[static_cast<std::size_t>(MainMenuEntry::Version)] = &version;
  view.PanelsToChange = {&titlePlate};
  return view;
}

HudView BuildHud(engine::World& world, engine::GameObject& canvas, UIController& ui, GameManager& gm) {
  HudView view;
  // The in-game score: a plate hanging from the top edge, parked above the screen until a run.
  auto& hud = ui::Stretched(world, "Hud", &canvas);
  auto& plate = Fixed(world, "ScorePlate", &hud, {Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(340, 190)});
  view.scoreIngamebg = &ui::Fill(plate, kPlate, engine::ImageShape::RoundedRect, 44.0f);
  view.scoreIngamebg->raycastTarget = false;
  BuildLabel(world, &hud, kScore, view);
  gm.SpeedText = &BuildLabel(world, &hud, kSpeed, view);
  gm.SpeedText->gameObject().SetActive(SceneValues::Bool("showSpeed", false));

  // The pause button shows once the menu has gone.
  auto& pauseHolder = ui::Element(world, "PauseHud", &hud, Vec2(1.0f), Vec2(-100, -100), Vec2(130, 130));
  const Place pausePlace{Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(120, 120)};
  auto& pause = MenuButton(world, "Pause", &pauseHolder, pausePlace, pausePlace, Caption(CaptionKey::Pause),
                           "OnClickPause", [&gm] { gm.OnClickPause(); });
  pause.gameObject().GetComponent<engine::Image>()->shape = engine::ImageShape::Circle;
  // The player's pause keys, on a small plate of the score's kind under the button; the plate
  // follows the hint's length (it names the player's own keys, or a pad's button).
  auto& keyHint = ui::Element(world, "PauseKeyPlate", &pauseHolder, Vec2(1.0f, 0.0f), Vec2(0, -44), Vec2(300, 56),
                              Vec2(1.0f, 0.5f));
  ui::Fill(keyHint, kPlate, engine::ImageShape::RoundedRect, 28.0f).raycastTarget = false;
  engine::Text& keyHintText = BuildLabel(world, &keyHint, kPauseKeyHint, view);
  keyHint.AddComponent<PlateFitsLabel>().label = &keyHintText;
  keyHint.AddComponent<DesactivateIfMobile>();
  pauseHolder.SetActive(false);
  ui.OnUIAnimOutEnd.Add([&pauseHolder] { pauseHolder.SetActive(true); });

  // The tutorial hint: covers the screen so a tap anywhere starts the run. Its card shows the
  // tap and the three shapes it steps through, over the help text (or, once the player knows
  // the game, the call to start): low in the middle upright, in the lower left corner wide,
  // clear of the figure and of the road under it.
  auto& tutorial = ui::Stretched(world, "Tutorial", &canvas);
  ui::Fill(tutorial, engine::Color(0, 0, 0, 0));
  auto& tap = tutorial.AddComponent<TutorialTap>();
  auto& tutorialButton = tutorial.AddComponent<engine::Button>();
  tutorialButton.handlerName = "TutorialClick";
  tutorialButton.navigable = false;
  tutorialButton.silentPress = true;  // the tap starts the run, which has its own sound
  tutorialButton.onClick = [&tap] { tap.OnTap(); };
  const Vec2 cardSize = kTutorialCard;
  auto& spot = Placed(world, "TutorialSpot", &tutorial, {Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 60), cardSize},
                      {Vec2(0.0f), Vec2(0.0f), Vec2(40, 40), cardSize});
  // Narrowed for a player who knows the game: it stays in the middle of its spot.
  auto& card = ui::Element(world, "TutorialCard", &spot, Vec2(0.5f, 0.0f), Vec2(0.0f), cardSize, Vec2(0.5f, 0.0f));
  ui::Fill(card, kSolidPlate, engine::ImageShape::RoundedRect, 48.0f).raycastTarget = false;
  auto& cue = ui::Element(world, "TutorialCue", &card, Vec2(0.5f, 1.0f), Vec2(0, -72), Vec2(560, 100));
  auto& tapIcon = ui::Element(world, "TutorialTapIcon", &cue, Vec2(0.5f), Vec2(-208, 0), Vec2(92, 92));
  auto& tapImage = ui::Fill(tapIcon, kInk);
  tapImage.sprite = TapPicture();
  tapImage.raycastTarget = false;
  ShapeIcons(world, "TutorialShape", cue, Vec2(0.5f), Vec2(-53, 0), Vec2(135, 0), 72.0f);
  BuildLabels(world, &cue, kTutorialSteps, view);
  BuildLabel(world, &card, kTutorialText, view);
  BuildLabel(world, &spot, kTutorialKeys, view).gameObject().AddComponent<DesactivateIfMobile>();
  tutorial.SetActive(false);
  view.TutorialImage = &tutorial;
  view.tutorialSubImage = &card;
  gm.TutorialImage = &tutorial;
  return view;
}

}  // namespace game
