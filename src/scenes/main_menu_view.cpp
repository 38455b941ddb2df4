// The main menu, the in-game score plate and the tutorial hint of the game scene.
#include "core/build_settings.hpp"
#include "core/controls.hpp"
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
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

// Where the right-hand column of a wide display has its centre.
constexpr float kColumnX = -340.0f;

Place Bottom(float x, float y, Vec2 size) { return {Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(x, y), size}; }
Place Right(float x, float y, Vec2 size) { return {Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(kColumnX + x, y), size}; }

// A score chip of the main menu: a small caption over a two-line best label.
engine::Text& ScoreChip(engine::World& world, const std::string& name, engine::GameObject* plate, float anchorX,
                        CaptionKey caption) {
  auto& chip = Placed(world, name, plate, {Vec2(anchorX, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 36), Vec2(400, 210)},
                      {Vec2(anchorX, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 30), Vec2(270, 200)});
  ui::Fill(chip, kPlate, engine::ImageShape::RoundedRect, 36.0f).raycastTarget = false;
  MarkCaption(ui::Label(ui::Element(world, name + "Caption", &chip, Vec2(0.5f, 1.0f), Vec2(0, -34), Vec2(260, 44)),
                        Caption(caption), 30.0f, kMutedInk, true),
              caption);
  // Two lines: the caption in the player's language (MEILLEUR, PUNTUACIÓN…) over the score.
  return ui::Label(ui::Element(world, name + "Best", &chip, Vec2(0.5f, 0.0f), Vec2(0, 72), Vec2(260, 120)), "", 38.0f,
                   kInk, true);
}

// The main menu's buttons, in the order they are made and recoloured: the group that flies in
// with them, where they sit upright and wide, and the entry an overlay hides.
struct MainMenuButton {
  int group;
  ButtonRow row;
  MainMenuEntry entry;
};

const std::vector<MainMenuButton>& MainMenuButtons() {
  using U = UIController;
  static const std::vector<MainMenuButton> rows = {
      {0,
       {SG_BUTTON(PlayNormal, OnClickPlay), CaptionKey::Play, Bottom(0, 640, Vec2(720, 170)),
        Right(0, 330, Vec2(600, 160)), 0.0f, &U::StartButton},
       MainMenuEntry::Play},
      {1,
       {SG_BUTTON(PlayEasy, OnClickPlayEasy), CaptionKey::Easy, Bottom(-210, 455, Vec2(400, 130)),
        Right(-155, 165, Vec2(290, 120)), 50.0f},
       MainMenuEntry::Easy},
      {1,
       {SG_BUTTON(PlayExtreme, OnClickExtreme), CaptionKey::Extreme, Bottom(210, 455, Vec2(400, 130)),
        Right(155, 165, Vec2(290, 120)), 50.0f},
       MainMenuEntry::Extreme},
      {2,
       {SG_BUTTON(Help, OnClickHelp), CaptionKey::Help, Bottom(-345, 305, Vec2(320, 110)),
        Right(-215, 20, Vec2(190, 110)), 36.0f},
       MainMenuEntry::Help},
      {2,
       {SG_BUTTON(Settings, OnClickSettings), CaptionKey::Settings, Bottom(0, 305, Vec2(340, 110)),
        Right(0, 20, Vec2(230, 110)), 36.0f},
       MainMenuEntry::Settings},
      {2,
       {SG_BUTTON(Leaderboards, OnClickLeaderboards), CaptionKey::Scores, Bottom(345, 305, Vec2(320, 110)),
        Right(215, 20, Vec2(190, 110)), 36.0f, &U::LeaderboardsButton},
       MainMenuEntry::Leaderboards},
      {3,
       {SG_BUTTON(MoreGames, OnClickMoreGames), CaptionKey::MoreGames, Bottom(-250, 170, Vec2(470, 100)),
        Right(-155, -120, Vec2(290, 100)), 36.0f, &U::MoreGamesButton},
       MainMenuEntry::MoreGames},
      {3,
       {SG_BUTTON(Facebook, OnClickFacebook), CaptionKey::FollowUs, Bottom(250, 170, Vec2(470, 100)),
        Right(155, -120, Vec2(290, 100)), 36.0f},
       MainMenuEntry::Social},
  };
  return rows;
}

}  // namespace

void BuildMainMenu(engine::World& world, engine::GameObject& canvas, UIController& ui) {
  // From the top: the name, the two best scores, the banner (or the help picture) below them.
  auto& top = FlyingGroup(world, "MenuTop", canvas);
  ui.toAnimateFromTop.push_back(top.GetComponent<engine::RectTransform>());
  auto& titlePlate =
      Placed(world, "TitlePlate", &top, {Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -70), Vec2(960, 480)},
             {Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(40, -40), Vec2(600, 450)});
  ui::Fill(titlePlate, kPlate, engine::ImageShape::RoundedRect, 56.0f).raycastTarget = false;
  ui::Label(ui::Element(world, "Title", &titlePlate, Vec2(0.5f, 1.0f), Vec2(0, -100), Vec2(580, 140)),
            Caption(CaptionKey::Title), 80.0f, kInk, true);
  ui.textBest = &ScoreChip(world, "NormalBest", &titlePlate, 0.27f, CaptionKey::Normal);
  ui.textExtremeBest = &ScoreChip(world, "ExtremeBest", &titlePlate, 0.73f, CaptionKey::Extreme);
  // The last score: written at every game over, not shown on the main menu.
  ui.textLast = &ui::Label(ui::Element(world, "LastScore", &titlePlate, Vec2(0.5f, 0.0f), Vec2(0, 30), Vec2(400, 100)),
                           "", 40.0f, kInk);
  ui.textLast->gameObject().SetActive(false);

  const Place bannerPortrait{Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -580), Vec2(960, 280)};
  const Place bannerLandscape{Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(40, -520), Vec2(600, 250)};
  auto& banner = MenuButton(world, "MainBanner", &top, bannerPortrait, bannerLandscape, "", "MainBannerClick", [] {
    if (auto* banners = BannerController::Instance()) banners->MainBannerClick();
  });
  ui.MainBannerButton = banner.gameObject().parent();
  ui.MainBannerImage = banner.gameObject().GetComponent<engine::Image>();
  ui.MainBannerImage->preserveAspect = true;
  ui.MainBannerImage->shape = engine::ImageShape::RoundedRect;
  ui.MainBannerImage->cornerRadius = 28.0f;

  // The help picture shares the banner's place: shown when there is no banner to show.
  auto& helpImage = Placed(world, "HelpImage", &top, bannerPortrait, bannerLandscape);
  ui::Fill(helpImage, kPlate, engine::ImageShape::RoundedRect, 40.0f).raycastTarget = false;
  const auto triangle = TrianglePicture();
  const float iconX[] = {0.07f, 0.15f, 0.23f};
  for (int i = 0; i < 3; ++i) {
    auto& icon =
        ui::Element(world, "HelpIcon" + std::to_string(i), &helpImage, Vec2(iconX[i], 0.5f), Vec2(0.0f), Vec2(44, 44));
    auto& image = ui::Fill(icon, kInk, i == 0 ? engine::ImageShape::Circle : engine::ImageShape::Rect);
    if (i == 1) image.sprite = triangle;
    image.raycastTarget = false;
  }
  auto& helpImageText = ui::Stretched(world, "HelpImageText", &helpImage, Vec2(-300.0f, -30.0f));
  helpImageText.GetComponent<engine::RectTransform>()->anchoredPosition = Vec2(120.0f, 0.0f);
  ui.HelpImageText = &ui::Label(helpImageText, "", 24.0f, kInk);
  helpImage.SetActive(false);
  ui.HelpImage = &helpImage;

  // From the sides, row by row: play, the two other difficulties, help / settings / scores,
  // more games and the social page, the version.
  static const char* const kGroups[] = {"MenuPlayRow", "MenuDifficultyRow", "MenuToolsRow", "MenuLinksRow",
                                        "MenuVersionRow"};
  std::vector<engine::GameObject*> rows;
  ui.MainButtonsToHide.assign(kMainMenuEntries, nullptr);
  for (const MainMenuButton& b : MainMenuButtons()) {
    while (rows.size() <= static_cast<std::size_t>(b.group))
      rows.push_back(&FlyingGroup(world, kGroups[rows.size()], canvas));
    engine::Button& button = BuildButton(world, rows[static_cast<std::size_t>(b.group)], b.row, ui);
    ui.MainButtonsToHide[static_cast<std::size_t>(b.entry)] = button.gameObject().parent();
    ui.ButtonsToChange.push_back(&button.gameObject());
  }
  auto& row3 = *rows.back();
  ui.FBButton = ui.MainButtonsToHide[static_cast<std::size_t>(MainMenuEntry::Social)];
  // On a television there is no browser: the page's address is shown instead.
  auto& fbText =
      Placed(world, "FacebookText", &row3, Bottom(250, 170, Vec2(470, 100)), Right(155, -120, Vec2(290, 100)));
  std::string page = BuildSettings::Get().SOCIAL_PAGE_URL;
  if (const auto scheme = page.find("://"); scheme != std::string::npos) page = page.substr(scheme + 3);
  if (page.rfind("www.", 0) == 0) page = page.substr(4);
  ui::Label(fbText, Caption(CaptionKey::FollowUs) + "\n" + page, 21.0f, kInk, true);
  fbText.SetActive(false);
  ui.FBText = &fbText;
  auto& row4 = FlyingGroup(world, kGroups[4], canvas);
  auto& version = Placed(world, "Version", &row4, Bottom(0, 55, Vec2(600, 50)),
                         {Vec2(1.0f, 0.0f), Vec2(0.5f), Vec2(kColumnX, 50), Vec2(600, 50)});
  ui.VersionText = &ui::Label(version, "", 30.0f, kMutedInk);
  rows.push_back(&row4);
  for (auto* row : rows) ui.toAnimateHorizontaly.push_back(row->GetComponent<engine::RectTransform>());

  // The main-menu entries an overlay hides, by their places (MainMenuEntry); the buttons
  // filed theirs as they were made.
  ui.MainButtonsToHide[static_cast<std::size_t>(MainMenuEntry::Title)] = &titlePlate;
  ui.MainButtonsToHide[static_cast<std::size_t>(MainMenuEntry::Version)] = &version;
  ui.PanelsToChange = {&titlePlate};
}

void BuildHud(engine::World& world, engine::GameObject& canvas, UIController& ui, GameManager& gm) {
  // The in-game score: a plate hanging from the top edge, parked above the screen until a run.
  auto& hud = ui::Stretched(world, "Hud", &canvas);
  auto& plate = Fixed(world, "ScorePlate", &hud, {Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(340, 190)});
  ui.scoreIngamebg = &ui::Fill(plate, kPlate, engine::ImageShape::RoundedRect, 44.0f);
  ui.scoreIngamebg->raycastTarget = false;
  auto& score = Fixed(world, "Score", &hud, {Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(340, 170)});
  ui.scoreIngame = &ui::Label(score, "0", 110.0f, kInk, true);

  // The speed readout is for developers (showSpeed=true).
  auto& speed = ui::Element(world, "SpeedText", &hud, Vec2(0.0f), Vec2(30, 24), Vec2(560, 44), Vec2(0.0f));
  gm.SpeedText = &ui::Label(speed, "", 30.0f, engine::Color(1, 1, 1, 0.6f), false, engine::TextAlign::Left);
  speed.SetActive(SceneValues::Bool("showSpeed", false));

  // The pause button shows once the menu has gone.
  auto& pauseHolder = ui::Element(world, "PauseHud", &hud, Vec2(1.0f), Vec2(-100, -100), Vec2(130, 130));
  const Place pausePlace{Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(120, 120)};
  auto& pause = MenuButton(world, "Pause", &pauseHolder, pausePlace, pausePlace, Caption(CaptionKey::Pause),
                           "OnClickPause", [&gm] { gm.OnClickPause(); });
  pause.gameObject().GetComponent<engine::Image>()->shape = engine::ImageShape::Circle;
  auto& keyHint = ui::Element(world, "PauseKeyHint", &pauseHolder, Vec2(1.0f, 0.0f), Vec2(-10, -40), Vec2(300, 40),
                              Vec2(1.0f, 0.5f));
  MarkControlHint(ui::Label(keyHint, "", 28.0f, kMutedInk, false, engine::TextAlign::Right), "hud.pauseHint",
                  actions::Pause);
  keyHint.AddComponent<DesactivateIfMobile>();
  pauseHolder.SetActive(false);
  ui.OnUIAnimOutEnd.Add([&pauseHolder] { pauseHolder.SetActive(true); });

  // The tutorial hint: covers the screen so a tap anywhere starts the run, its card low
  // down, clear of the figure.
  auto& tutorial = ui::Stretched(world, "Tutorial", &canvas);
  ui::Fill(tutorial, engine::Color(0, 0, 0, 0));
  auto& tap = tutorial.AddComponent<TutorialTap>();
  auto& tutorialButton = tutorial.AddComponent<engine::Button>();
  tutorialButton.handlerName = "TutorialClick";
  tutorialButton.navigable = false;
  tutorialButton.silentPress = true;  // the tap starts the run, which has its own sound
  tutorialButton.onClick = [&tap] { tap.OnTap(); };
  auto& card =
      ui::Element(world, "TutorialCard", &tutorial, Vec2(0.5f, 0.0f), Vec2(0, 90), Vec2(880, 400), Vec2(0.5f, 0.0f));
  ui::Fill(card, kPlate, engine::ImageShape::RoundedRect, 48.0f).raycastTarget = false;
  ui.tutorialText =
      &ui::Label(ui::Stretched(world, "TutorialText", &card, Vec2(-60, -40)), Util::HelpText, 48.0f, kInk);
  tutorial.SetActive(false);
  ui.TutorialImage = &tutorial;
  ui.tutorialSubImage = &card;
  gm.TutorialImage = &tutorial;
}

}  // namespace game
