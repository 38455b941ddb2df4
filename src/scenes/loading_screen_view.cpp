/*
 * Lays out the loading canvas once and hands back pointers to the parts that others drive.
 * Creation runs from back to front: background, picture, version line, then the three stop cards,
 * which have to lie over the picture. LoadingPicture receives the bar, caption and icons and
 * animates them from there. The cards start inactive, and BuildLoadingScene passes them to the
 * load sequence and connects their buttons. The world owns the objects, so the returned pointers
 * are good only while those objects exist.
 */
#include "scenes/loading_screen_view.hpp"

#include "core/build_settings.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "scenes/palettes.hpp"
#include "scenes/shape_pictures.hpp"
#include "scenes/ui_builder.hpp"
#include "startup/loading_picture.hpp"
#include "util/captions.hpp"

namespace game {
namespace {

using engine::Color;
using engine::ImageShape;
using engine::Vec2;

// The loading screen's palette: the three shapes' colours on a deep night blue.
constexpr Color kBackground = Color::Hex(0x14182E);
constexpr Color kDecorA = Color::Hex(0x232A52, 0.9f);
constexpr Color kDecorB = Color::Hex(0x2B2358, 0.9f);
constexpr Color kSphere = palettes::ShapeIconColors[0];
constexpr Color kTriangle = palettes::ShapeIconColors[1];
constexpr Color kRectangle = palettes::ShapeIconColors[2];
constexpr Color kTitle = Color::Hex(0xFFFFFF);
constexpr Color kMuted = Color::Hex(0xAEB4D6);
constexpr Color kTrack = Color::Hex(0x2A3058);
constexpr Color kPanel = Color::Hex(0xF5F6FB);
constexpr Color kPanelTitle = Color::Hex(0x14182E);
constexpr Color kPanelText = Color::Hex(0x4A5075);
constexpr Color kShade = Color(0.03f, 0.04f, 0.09f, 0.72f);

constexpr Vec2 kCentre(0.5f, 0.5f);

// A dimmed layer over the loading picture with a card in the middle: a title, a line of
// explanation and (when given) one button. Hidden until the sequence stops there.
struct CardParts {
  // The whole layer, which is what gets switched on and off; the card below is kept only so that a
  // button can be parented to it.
  engine::GameObject* screen;
  engine::GameObject* card;
};

// Title and body hang from the card's top edge and the body ends 290 units down, so a height of
// 330 is enough without a button. At 540 a button centred 120 above the bottom edge starts 355
// down, 65 clear of the body. Without shade the card sits 250 below the centre instead of on it.
CardParts Card(engine::World& world, engine::GameObject* canvas, const char* name, std::string_view title,
               std::string_view body, bool shade, float height) {
  auto& screen = ui::Stretched(world, name, canvas);
  if (shade) ui::Fill(screen, kShade);  // also keeps presses off what lies beneath
  auto& card = ui::Element(world, std::string(name) + "Card", &screen, kCentre, Vec2(0, shade ? 0.0f : -250.0f),
                           Vec2(860, height));
  ui::Fill(card, kPanel, ImageShape::RoundedRect, 44.0f);
  auto& heading = ui::Element(world, std::string(name) + "Title", &card, Vec2(0.5f, 1.0f), Vec2(0, -90), Vec2(800, 90));
  ui::Label(heading, std::string(title), 54.0f, kPanelTitle, true);
  auto& text = ui::Element(world, std::string(name) + "Text", &card, Vec2(0.5f, 1.0f), Vec2(0, -215), Vec2(780, 150));
  ui::Label(text, std::string(body), 36.0f, kPanelText);
  screen.SetActive(false);
  return {&screen, &card};
}

}  // namespace

LoadingScreenView BuildLoadingScreen(engine::World& world, Util::LanguageType language) {
  LoadingScreenView view;
  // Captures the language by value, so every caption built here comes out in the same one.
  auto text = [language](const char* key) { return captions::Text(key, language); };
  auto& root = world.CreateObject("LoadingCanvas");
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.referenceResolution = Vec2(1080, 1920);
  canvas.matchWidthOrHeight = 0.5f;
  view.canvas = &root;

  // Background and two soft discs at opposite corners.
  auto& background = ui::Stretched(world, "LoadingBackground", &root);
  ui::Fill(background, kBackground);
  // Both discs hang over their corners: this one has a radius of 380 and its centre 60 in from the
  // right edge, so 320 units of it fall outside. They are decoration and must not take presses.
  ui::Fill(ui::Element(world, "DecorTop", &background, Vec2(1, 1), Vec2(-60, -40), Vec2(760, 760)), kDecorA,
           ImageShape::Circle)
      .raycastTarget = false;
  ui::Fill(ui::Element(world, "DecorBottom", &background, Vec2(0, 0), Vec2(40, 80), Vec2(620, 620)), kDecorB,
           ImageShape::Circle)
      .raycastTarget = false;

  // The picture: the three shapes, the name, a line under it, the bar and its caption.
  auto& picture = ui::Element(world, "LoadingPicture", &root, kCentre, Vec2(0, 40), Vec2(900, 900));
  // Positions from here on are relative to the picture's centre, which is itself 40 above the
  // canvas's, so moving the picture moves icons, texts and bar together.
  auto& icons = ui::Element(world, "ShapeIcons", &picture, Vec2(0.5f, 0.5f), Vec2(0, 285), Vec2(540, 150));
  auto& sphere = ui::Element(world, "SphereIcon", &icons, Vec2(0.5f, 0.5f), Vec2(-190, 0), Vec2(130, 130));
  ui::Fill(sphere, kSphere, ImageShape::Circle);
  auto& triangle = ui::Element(world, "TriangleIcon", &icons, Vec2(0.5f, 0.5f), Vec2(0, 4), Vec2(146, 146));
  ui::Fill(triangle, kTriangle).sprite = TrianglePicture();
  auto& rectangle = ui::Element(world, "RectangleIcon", &icons, Vec2(0.5f, 0.5f), Vec2(190, 0), Vec2(124, 124));
  ui::Fill(rectangle, kRectangle, ImageShape::RoundedRect, 18.0f);

  // Kept on one line: at this size a wrapped title would run into the tagline, whose box starts
  // 105 units below the title's centre.
  ui::Label(ui::Element(world, "Title", &picture, kCentre, Vec2(0, 70), Vec2(1000, 180)),
            std::string(text("loading.title")), 132.0f, kTitle, true)
      .wrap = false;
  ui::Label(ui::Element(world, "Tagline", &picture, kCentre, Vec2(0, -50), Vec2(900, 70)),
            std::string(text("loading.tagline")), 44.0f, kMuted);

  constexpr float kBarWidth = 640.0f, kBarHeight = 28.0f;
  auto& track = ui::Element(world, "ProgressTrack", &picture, kCentre, Vec2(0, -200), Vec2(kBarWidth, kBarHeight));
  ui::Fill(track, kTrack, ImageShape::RoundedRect, kBarHeight * 0.5f);
  // Anchored and pivoted at the track's left end, so a change of width grows the bar to the right
  // only. It starts as wide as it is high, which with a radius of half the height makes a full
  // circle.
  auto& fill = ui::Element(world, "ProgressFill", &track, Vec2(0, 0.5f), Vec2(0, 0), Vec2(kBarHeight, kBarHeight),
                           Vec2(0, 0.5f));
  ui::Fill(fill, kRectangle, ImageShape::RoundedRect, kBarHeight * 0.5f);
  auto& caption = ui::Element(world, "ProgressCaption", &picture, kCentre, Vec2(0, -265), Vec2(900, 60));
  auto& captionText = ui::Label(caption, "", 36.0f, kMuted);

  // Anchored to the canvas's bottom edge rather than to the picture, so it stays 70 units above
  // that edge whatever the screen's height.
  auto& version = ui::Element(world, "BuildVersion", &root, Vec2(0.5f, 0.0f), Vec2(0, 70), Vec2(600, 50));
  ui::Label(version, "v" + BuildSettings::Get().VERSION_STRING, 30.0f, kMuted);

  auto& progress = picture.AddComponent<LoadingPicture>();
  progress.Fill = fill.GetComponent<engine::RectTransform>();
  // The width at full progress is the track's own, and the least width is the bar's height, below
  // which the rounded ends would no longer fit. Change the two constants, not these fields, to
  // keep track and fill matched.
  progress.fillWidth = kBarWidth;
  progress.minFillWidth = kBarHeight;
  progress.Caption = &captionText;
  progress.language = language;
  progress.Icons = {&sphere, &triangle, &rectangle};
  view.picture = &progress;

  // The stops. Maintenance leaves the loading picture up, its card over the bar.
  view.MaintenanceMenu =
      Card(world, &root, "MaintenanceMenu", text("maintenance.title"), text("maintenance.text"), false, 330).screen;

  // Shaded, so the layer covers the picture and its card is centred. The maintenance card, by
  // contrast, spans 85 to 415 below the centre, hiding the bar at 160 and its caption at 225 but
  // not the tagline.
  const CardParts versionCard = Card(world, &root, "VersionMenu", text("update.title"), text("update.text"), true, 540);
  view.VersionMenu = versionCard.screen;
  view.VersionButton = &ui::RoundButton(world, "VersionButton", versionCard.card, Vec2(0.5f, 0.0f), Vec2(0, 120),
                                        Vec2(520, 130), std::string(text("update.button")), kSphere, kTitle, kTriangle);
  // Only the handler's name is set here; the press does its work through onClick, which
  // BuildLoadingScene sets once the sequence exists. The error button follows the same pattern.
  view.VersionButton->handlerName = "GotoVersionStore";

  const CardParts error = Card(world, &root, "ErrorMenu", text("error.title"), text("error.text"), true, 540);
  view.ErrorMenu = error.screen;
  view.ErrorButton = &ui::RoundButton(world, "ErrorButton", error.card, Vec2(0.5f, 0.0f), Vec2(0, 120), Vec2(520, 130),
                                      std::string(text("error.button")), kSphere, kTitle, kTriangle);
  view.ErrorButton->handlerName = "OnClickErrorButton";
  return view;
}

}  // namespace game
